#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace levels {

using engine::Vector2;
using Outline = std::vector<Vector2>;

// Plane geometry on simple polygons (either winding) for the level tools.
class PolygonMath {
public:
    static float SignedArea(const Outline& polygon);
    // Area centre of a simple polygon, concave or not.
    static Vector2 Centroid(const Outline& polygon);
    static bool Contains(const Outline& polygon, Vector2 point);
    // Distance from the point to the polygon's boundary (the same inside and outside).
    static float BoundaryDistance(const Outline& polygon, Vector2 point);
    // Rotates by degrees counter-clockwise about a pivot.
    static Vector2 Rotate(Vector2 point, Vector2 pivot, float degrees);
    static Outline Rotate(const Outline& polygon, Vector2 pivot, float degrees);
    static Outline Translate(const Outline& polygon, Vector2 by);
    static void Bounds(const Outline& polygon, Vector2& min, Vector2& max);
    // Two simple polygons share area (or one holds the other).
    static bool Overlap(const Outline& a, const Outline& b);
    static bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    // Drops the corners that change the outline least (the smallest triangle with their neighbours)
    // until at most maxPoints are left.
    static Outline Simplify(Outline polygon, size_t maxPoints);
    // No two non-neighbouring edges meet.
    static bool IsSimple(const Outline& polygon);
};

}  // namespace levels
