#pragma once

#include <random>
#include <string>
#include <vector>

#include "tools/levels/PolygonMath.h"

namespace levels {

// The base plate's outline under the holes, and the layouts the holes are drilled in.
enum class BaseShape { RoundedRect, Octagon, Oval, Hexagon, Plus, Arch, Shield };
enum class HoleLayout { Grid, Staggered, Diamond, Rings, Scatter };

class BaseShapes {
public:
    static const std::vector<BaseShape>& AllShapes();
    static const std::vector<HoleLayout>& AllLayouts();
    static std::string Name(BaseShape shape);
    static std::string Name(HoleLayout layout);
    // An outline about width x height, centred at the origin (the board places it), within the points
    // a board outline may have.
    static Outline Make(BaseShape shape, float width, float height);
    // Hole places inside the outline (at least margin from its edge), spacing apart or more.
    static std::vector<Vector2> Layout(HoleLayout layout, const Outline& base, float spacing, float margin,
                                       std::mt19937_64& random);

private:
    static Outline Draw(BaseShape shape, float width, float height);
};

}  // namespace levels
