#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon outline in the object's local space, convex or concave, either winding.
// Concave outlines are split into convex pieces; an outline with fewer than 3 distinct points,
// no area or crossing edges is refused (logged, no shape).
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    // The convex pieces of the outline, in local space; empty when refused.
    const std::vector<std::vector<Vector2>>& pieces() const { return pieces_; }
    // Why the outline was refused, empty when it was accepted.
    const std::string& refusal() const { return refusal_; }
    std::unique_ptr<Component> Clone() const override;

protected:
    void CollectShapes(std::vector<LocalShape>& out) const override;

private:
    std::vector<Vector2> points_;
    std::vector<std::vector<Vector2>> pieces_;
    std::string refusal_;
};

}  // namespace engine
