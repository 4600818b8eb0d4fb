#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Polygon helpers for outlines given as a closed list of points (either winding).
class Triangulator {
public:
    // Ear clipping: triangles (index triples into outline) covering a simple polygon, concave ones too.
    // A self-crossing or degenerate outline falls back to a fan over what ear clipping could not cut.
    // A convex outline is cut into bands instead (see Bands).
    static std::vector<int> Triangulate(const std::vector<Vector2>& outline);
    static bool Convex(const std::vector<Vector2>& outline);
    // A convex outline in triangles that each span it from side to side over a band of height: from
    // the top point down both sides at once, always taking the higher next point. A software
    // rasteriser scans each triangle's bounding box, so bands cost about the shape's area where a fan
    // from one corner costs that many times over.
    static void Bands(const std::vector<Vector2>& outline, std::vector<int>& out);
    static float SignedArea(const std::vector<Vector2>& outline);  // > 0 counter-clockwise
    static bool Contains(const std::vector<Vector2>& outline, Vector2 point);  // even-odd rule
    // Signed distance to the outline: negative inside.
    static float SignedDistance(const std::vector<Vector2>& outline, Vector2 point);
    // Drops repeated and collinear points.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& outline);
};

}  // namespace engine
