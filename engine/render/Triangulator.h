#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Polygon helpers for outlines given as a closed list of points (either winding).
class Triangulator {
public:
    // Ear clipping: triangles (index triples into outline) covering a simple polygon, concave ones too.
    // A self-crossing or degenerate outline falls back to a fan over what ear clipping could not cut.
    static std::vector<int> Triangulate(const std::vector<Vector2>& outline);
    static float SignedArea(const std::vector<Vector2>& outline);  // > 0 counter-clockwise
    static bool Contains(const std::vector<Vector2>& outline, Vector2 point);  // even-odd rule
    // Signed distance to the outline: negative inside.
    static float SignedDistance(const std::vector<Vector2>& outline, Vector2 point);
    // Drops repeated and collinear points.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& outline);
};

}  // namespace engine
