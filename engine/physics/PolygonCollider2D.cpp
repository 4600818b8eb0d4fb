/*
 * Splits a polygon outline into convex pieces when its points are set, and supplies those pieces,
 * moved by the collider's offset, as local shapes. Outline, pieces and refusal text change
 * together, so a refused outline leaves no pieces behind.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonDecomposition.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points == points_) return;
    points_ = std::move(points);
    pieces_.clear();
    refusal_.clear();
    if (!points_.empty()) {
        PolygonDecomposition::Result result = PolygonDecomposition::Decompose(points_);
        if (result.ok()) {
            pieces_ = std::move(result.pieces);
        } else {
            // The points stay stored after a refusal, so setting the same outline again returns
            // early and does not log a second time.
            refusal_ = result.error;
            Log::Warning("Physics: polygon outline of '" + (gameObject() ? name() : std::string("?")) +
                         "' refused: " + refusal_);
        }
    }
    RefreshShapes();
}

void PolygonCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    Vector2 shift = offset();
    for (const auto& piece : pieces_) {
        LocalShape shape;
        shape.points.reserve(piece.size());
        for (Vector2 p : piece) shape.points.push_back(p + shift);
        out.push_back(std::move(shape));
    }
}

std::unique_ptr<Component> PolygonCollider2D::Clone() const {
    auto copy = std::make_unique<PolygonCollider2D>();
    CopyColliderSettings(*copy);
    // Copying the pieces and refusal along with the points spares the clone a second
    // decomposition.
    copy->points_ = points_;
    copy->pieces_ = pieces_;
    copy->refusal_ = refusal_;
    return copy;
}

}  // namespace engine
