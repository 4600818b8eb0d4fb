#pragma once

#include <string>
#include <vector>

#include "tools/levels/PolygonMath.h"

namespace levels {

// The outlines plates are cut from, in local units centred on their area centre. Sizes are the
// plate's overall length and width; corners are rounded like sawn wood.
enum class PlateShape { Capsule, Rectangle, Bar, LShape, TShape, Triangle, Disc, Ring, Cross, Star, UShape, Zigzag };

class PlateShapes {
public:
    static const std::vector<PlateShape>& All();
    static std::string Name(PlateShape shape);
    // The outline, centred on its area centre. length >= width; width about 1.6 to 4.
    static Outline Make(PlateShape shape, float length, float width);
    // Rounds a polygon's corners (radius clipped to half of the shorter neighbouring edge).
    static Outline RoundCorners(const Outline& polygon, float radius, int steps = 3);
    static Outline Circle(Vector2 centre, float radius, int points);
    // Concave outlines whose pieces the physics layer splits into convex parts.
    static bool IsConcave(PlateShape shape);
};

}  // namespace levels
