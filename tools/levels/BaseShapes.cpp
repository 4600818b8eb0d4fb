/*
 * Makes the outline of a level's base and the candidate places for holes on it. Make draws a shape
 * around the origin and thins it to the point limit that boards are validated against. Layout then
 * fills such an outline with a pattern, drops the places too near the edge, and ends with a
 * spacing pass shared by all patterns. Randomness comes only from the caller's generator, so the
 * same generator state and arguments give the same places.
 */
#include "tools/levels/BaseShapes.h"

#include <algorithm>
#include <cmath>

#include "board/BoardValidator.h"
#include "tools/levels/PlateShapes.h"

namespace levels {

namespace {

constexpr float PI = engine::Mathf::PI;

// Inside the outline and at least margin from its edge; exactly margin away still counts.
bool Fits(const Outline& base, Vector2 p, float margin) {
    return PolygonMath::Contains(base, p) && PolygonMath::BoundaryDistance(base, p) >= margin;
}

}  // namespace

// Built on the first call and shared after that. A new shape must be added here too, or code that
// walks this list, such as the designer's tests, will pass it by.
const std::vector<BaseShape>& BaseShapes::AllShapes() {
    static const std::vector<BaseShape> all = {BaseShape::RoundedRect, BaseShape::Octagon, BaseShape::Oval, BaseShape::Hexagon,
                                               BaseShape::Plus,        BaseShape::Arch,    BaseShape::Shield};
    return all;
}

const std::vector<HoleLayout>& BaseShapes::AllLayouts() {
    static const std::vector<HoleLayout> all = {HoleLayout::Grid, HoleLayout::Staggered, HoleLayout::Diamond,
                                                HoleLayout::Rings, HoleLayout::Scatter};
    return all;
}

std::string BaseShapes::Name(BaseShape shape) {
    switch (shape) {
        case BaseShape::RoundedRect: return "rounded rectangle";
        case BaseShape::Octagon: return "octagon";
        case BaseShape::Oval: return "oval";
        case BaseShape::Hexagon: return "hexagon";
        case BaseShape::Plus: return "plus";
        case BaseShape::Arch: return "arch";
        case BaseShape::Shield: return "shield";
    }
    // Reached only by a value that is none of the named shapes.
    return "?";
}

std::string BaseShapes::Name(HoleLayout layout) {
    switch (layout) {
        case HoleLayout::Grid: return "grid";
        case HoleLayout::Staggered: return "staggered";
        case HoleLayout::Diamond: return "diamond";
        case HoleLayout::Rings: return "rings";
        case HoleLayout::Scatter: return "scatter";
    }
    return "?";
}

Outline BaseShapes::Make(BaseShape shape, float w, float h) {
    return PolygonMath::Simplify(Draw(shape, w, h), BoardValidator::MAX_OUTLINE_POINTS);
}

// Outlines run anticlockwise with y upwards, and the last point is not a repeat of the first.
// Sizes are full width and height, halved at once because everything is centred on the origin.
Outline BaseShapes::Draw(BaseShape shape, float w, float h) {
    float hw = w / 2, hh = h / 2;
    switch (shape) {
        case BaseShape::RoundedRect:
            return PlateShapes::RoundCorners({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, 1.0f, 5);
        case BaseShape::Octagon: {
            // Measured on the shorter half, so the cut has the same length along both sides and
            // uses up neither. At 9 by 12 it is 0.42 * 4.5 = 1.89, which leaves 5.22 of the short
            // side.
            float c = std::min(hw, hh) * 0.42f;
            return PlateShapes::RoundCorners({{-hw + c, -hh}, {hw - c, -hh}, {hw, -hh + c}, {hw, hh - c}, {hw - c, hh}, {-hw + c, hh},
                                              {-hw, hh - c}, {-hw, -hh + c}},
                                             0.5f, 3);
        }
        case BaseShape::Oval: {
            Outline o;
            // Stops one step before the full turn, which would repeat the first point.
            for (int i = 0; i < 48; ++i) {
                float t = 2 * PI * static_cast<float>(i) / 48;
                o.push_back({hw * std::cos(t), hh * std::sin(t)});
            }
            return o;
        }
        case BaseShape::Hexagon:
            return PlateShapes::RoundCorners({{0, -hh}, {hw, -hh * 0.5f}, {hw, hh * 0.5f}, {0, hh}, {-hw, hh * 0.5f}, {-hw, -hh * 0.5f}},
                                             0.8f, 4);
        case BaseShape::Plus: {
            // Half the thickness of the two beams. At 9 by 12 the upright is 3.78 wide and the
            // crossbeam 4.32 high.
            float ax = hw * 0.42f, ay = hh * 0.36f;
            return PlateShapes::RoundCorners({{-ax, -hh}, {ax, -hh}, {ax, -ay}, {hw, -ay}, {hw, ay}, {ax, ay}, {ax, hh}, {-ax, hh},
                                              {-ax, ay}, {-hw, ay}, {-hw, -ay}, {-ax, -ay}},
                                             0.8f, 4);
        }
        case BaseShape::Arch: {
            Outline a = {{-hw + 0.8f, -hh}, {hw - 0.8f, -hh}, {hw, -hh + 0.8f}};
            // Centre height of a half circle of radius hw, placed so that its crown touches hh: at
            // 9 by 12 it is 1.5, and 1.5 + 4.5 = 6. The height must be at least w / 2 + 0.8, or
            // the arc would start below the cut bottom corners.
            float top = hh - hw;
            for (int i = 0; i <= 20; ++i) {
                float t = PI * static_cast<float>(i) / 20;
                a.push_back({hw * std::cos(t), top + hw * std::sin(t)});
            }
            a.push_back({-hw, -hh + 0.8f});
            return a;
        }
        case BaseShape::Shield: {
            Outline s = {{-hw, hh}, {-hw, -hh * 0.2f}};
            // Runs over the inner steps alone, as both ends of the curve are added by hand. The
            // sine flattens out towards the tip, so the two halves meet there without a kink;
            // halfway along, y is about -0.77 * hh.
            for (int i = 1; i < 12; ++i) {
                float t = static_cast<float>(i) / 12;
                s.push_back({-hw + hw * t, -hh * 0.2f - hh * 0.8f * std::sin(t * PI / 2)});
            }
            s.push_back({0, -hh});
            // Counts down to mirror the left half, which keeps the points in order from the tip up
            // to the right side.
            for (int i = 11; i >= 1; --i) {
                float t = static_cast<float>(i) / 12;
                s.push_back({hw - hw * t, -hh * 0.2f - hh * 0.8f * std::sin(t * PI / 2)});
            }
            s.push_back({hw, -hh * 0.2f});
            s.push_back({hw, hh});
            return PlateShapes::RoundCorners(s, 0.6f, 3);
        }
    }
    return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
}

// The spacing must be above zero, since the loops advance by it. The result is empty when the
// margin leaves no room.
std::vector<Vector2> BaseShapes::Layout(HoleLayout layout, const Outline& base, float spacing, float margin,
                                        std::mt19937_64& random) {
    Vector2 min, max;
    PolygonMath::Bounds(base, min, max);
    std::vector<Vector2> points;
    std::uniform_real_distribution<float> unit(0, 1);
    auto keep = [&](Vector2 p) {
        if (Fits(base, p, margin)) points.push_back(p);
    };
    switch (layout) {
        case HoleLayout::Grid:
        case HoleLayout::Staggered: {
            // Rows of equilateral triangles: with spacing 2 they are 1.73 apart and shifted by 1,
            // so a hole's neighbours in the next row are again 2 away.
            float dy = layout == HoleLayout::Staggered ? spacing * 0.866f : spacing;
            // Moves the whole grid by up to half a step either way, so boards differ. Places that
            // start outside the base are dropped by keep. The braces fix the order of the two
            // draws, x before y.
            Vector2 offset{(unit(random) - 0.5f) * spacing, (unit(random) - 0.5f) * dy};
            int row = 0;
            for (float y = min.y + offset.y; y <= max.y; y += dy, ++row) {
                float shift = layout == HoleLayout::Staggered && (row % 2) ? spacing / 2 : 0;
                for (float x = min.x + offset.x + shift; x <= max.x; x += spacing) keep({x, y});
            }
            break;
        }
        case HoleLayout::Diamond: {
            float shift = unit(random) * spacing;
            // A square grid turned by 45 degrees, with u and v as its own axes. They reach about
            // 20 from the origin, enough for a 16 by 20 base, whose corners are 12.8 away.
            for (float u = -20 + shift; u <= 20; u += spacing)
                for (float v = -20; v <= 20; v += spacing) {
                    Vector2 p{(u - v) * 0.7071f, (u + v) * 0.7071f};
                    keep(p);
                }
            break;
        }
        case HoleLayout::Rings: {
            Vector2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
            keep(centre);
            float start = unit(random) * PI;
            // Goes up to the longer side, not half of it, because a corner is farther from the
            // centre than half a side. Rings that leave the base simply add nothing.
            for (float r = spacing; r < std::max(max.x - min.x, max.y - min.y); r += spacing) {
                // As many holes as fit the circumference at the given spacing, rounded down: 6 on
                // the first ring, 12 on the second.
                int n = std::max(4, static_cast<int>(2 * PI * r / spacing));
                for (int i = 0; i < n; ++i) {
                    float t = start + 2 * PI * static_cast<float>(i) / static_cast<float>(n);
                    keep({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
                }
            }
            break;
        }
        case HoleLayout::Scatter: {
            // Dart throwing: random places no closer than the spacing.
            for (int tries = 0; tries < 4000; ++tries) {
                Vector2 p{min.x + unit(random) * (max.x - min.x), min.y + unit(random) * (max.y - min.y)};
                if (!Fits(base, p, margin)) continue;
                bool clear = std::all_of(points.begin(), points.end(), [&](Vector2 q) { return Vector2::Distance(p, q) >= spacing; });
                if (clear) points.push_back(p);
            }
            break;
        }
    }
    // Keeps the first of any two places that are too close. The 5% of slack is needed: 0.866 and
    // 0.7071 are rounded down, so true neighbours come out a hair under the spacing, and a strict
    // test would throw out good holes.
    std::vector<Vector2> spaced;
    for (Vector2 p : points)
        if (std::all_of(spaced.begin(), spaced.end(), [&](Vector2 q) { return Vector2::Distance(p, q) >= spacing * 0.95f; }))
            spaced.push_back(p);
    return spaced;
}

}  // namespace levels
