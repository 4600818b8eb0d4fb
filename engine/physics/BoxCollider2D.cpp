/*
 * Describes a box as one four-point polygon around the offset, and has the fixtures rebuilt when
 * the size changes.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (size == size_) return;
    size_ = size;
    RefreshShapes();
}

void BoxCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    Vector2 h = size_ * 0.5f;
    Vector2 c = offset();
    LocalShape shape;
    // Counter-clockwise from the lower left: size (2, 1) at offset zero starts at (-1, -0.5), then
    // (1, -0.5).
    shape.points = {c + Vector2{-h.x, -h.y}, c + Vector2{h.x, -h.y}, c + Vector2{h.x, h.y}, c + Vector2{-h.x, h.y}};
    out.push_back(std::move(shape));
}

std::unique_ptr<Component> BoxCollider2D::Clone() const {
    auto copy = std::make_unique<BoxCollider2D>();
    CopyColliderSettings(*copy);
    copy->size_ = size_;
    return copy;
}

}  // namespace engine
