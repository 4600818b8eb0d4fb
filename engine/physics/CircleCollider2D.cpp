/*
 * Describes a circle by its centre and unscaled radius, and has the fixtures rebuilt when the
 * radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    RefreshShapes();
}

void CircleCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    LocalShape shape;
    shape.circle = true;
    shape.center = offset();
    shape.radius = radius_;
    out.push_back(shape);
}

std::unique_ptr<Component> CircleCollider2D::Clone() const {
    auto copy = std::make_unique<CircleCollider2D>();
    // Bodies and fixtures are not copied; the clone gets its own when it attaches.
    CopyColliderSettings(*copy);
    copy->radius_ = radius_;
    return copy;
}

}  // namespace engine
