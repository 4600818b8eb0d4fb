/*
 * Builds the polygon outlines of the plates from a length and a width. PlateShapes::Make lays out
 * the corners of a shape wherever they are easiest to write, passes most of them through
 * RoundCorners, and hands the result to Centred. Thanks to that last step the outlines share one
 * winding direction and have their centroid at the origin, whatever coordinates the case used.
 * Round shapes are sampled as points instead, and the remaining functions list, name and classify
 * the shapes.
 */
#include "tools/levels/PlateShapes.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

constexpr float PI = engine::Mathf::PI;

Outline Centred(Outline polygon) {
    // A negative signed area means the opposite winding, so the points are reversed to give every
    // outline the same direction.
    if (PolygonMath::SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
    Vector2 c = PolygonMath::Centroid(polygon);
    return PolygonMath::Translate(polygon, {-c.x, -c.y});
}

Outline CapsuleOutline(float length, float width) {
    // half is the distance from the middle to the centre of each round end: length 6 and width 2
    // give r = 1 and half = 2, so the tip lies at 3. A width above the length gives half = 0 and a
    // circle.
    float r = width / 2, half = std::max(0.0f, length / 2 - r);
    Outline out;
    for (int i = 0; i <= 8; ++i) {
        float t = -PI / 2 + PI * static_cast<float>(i) / 8;
        out.push_back({half + r * std::cos(t), r * std::sin(t)});
    }
    // The second end runs on from 90 to 270 degrees; the straight sides arise from joining the
    // last point of one end to the first of the other.
    for (int i = 0; i <= 8; ++i) {
        float t = PI / 2 + PI * static_cast<float>(i) / 8;
        out.push_back({-half + r * std::cos(t), r * std::sin(t)});
    }
    return out;
}

Outline Box(float w, float h) { return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}; }

}  // namespace

const std::vector<PlateShape>& PlateShapes::All() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<PlateShape> all = {PlateShape::Capsule, PlateShape::Rectangle, PlateShape::Bar,
                                                PlateShape::LShape,  PlateShape::TShape,    PlateShape::Triangle,
                                                PlateShape::Disc,    PlateShape::Ring,      PlateShape::Cross,
                                                PlateShape::Star,    PlateShape::UShape,    PlateShape::Zigzag};
    return all;
}

// The names go into the designer's notes, which the report splits at spaces, so a name must not
// contain one.
std::string PlateShapes::Name(PlateShape shape) {
    switch (shape) {
        case PlateShape::Capsule: return "capsule";
        case PlateShape::Rectangle: return "rectangle";
        case PlateShape::Bar: return "bar";
        case PlateShape::LShape: return "L";
        case PlateShape::TShape: return "T";
        case PlateShape::Triangle: return "triangle";
        case PlateShape::Disc: return "disc";
        case PlateShape::Ring: return "ring";
        case PlateShape::Cross: return "cross";
        case PlateShape::Star: return "star";
        case PlateShape::UShape: return "U";
        case PlateShape::Zigzag: return "zigzag";
    }
    return "?";
}

bool PlateShapes::IsConcave(PlateShape shape) {
    switch (shape) {
        case PlateShape::LShape:
        case PlateShape::TShape:
        case PlateShape::Ring:
        case PlateShape::Cross:
        case PlateShape::Star:
        case PlateShape::UShape:
        case PlateShape::Zigzag: return true;
        default: return false;
    }
}

Outline PlateShapes::Circle(Vector2 centre, float radius, int points) {
    Outline out;
    // The first point is not repeated at the end, as the outline closes by itself. With 24 points
    // they lie 15 degrees apart.
    for (int i = 0; i < points; ++i) {
        float t = 2 * PI * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return out;
}

Outline PlateShapes::RoundCorners(const Outline& polygon, float radius, int steps) {
    Outline out;
    size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at the
        // first corner.
        Vector2 prev = polygon[(i + n - 1) % n], p = polygon[i], next = polygon[(i + 1) % n];
        Vector2 a = (prev - p), b = (next - p);
        float la = a.magnitude(), lb = b.magnitude();
        // Each corner takes at most 1/2.2 of an edge, so the two curves on one edge use about 91%
        // of it and cannot overlap. An edge of 1.1 limits the radius to 0.5.
        float r = std::min({radius, la / 2.2f, lb / 2.2f});
        // Dividing by the edge lengths requires neighbouring points to differ.
        Vector2 from = p + a / la * r, to = p + b / lb * r;
        // A quadratic curve from one edge to the next, with the corner as its control point.
        for (int k = 0; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            Vector2 q = from * ((1 - t) * (1 - t)) + p * (2 * t * (1 - t)) + to * (t * t);
            out.push_back(q);
        }
    }
    return out;
}

Outline PlateShapes::Make(PlateShape shape, float length, float width) {
    // Narrow plates get smaller corners: width 1.2 gives 0.3, and from 1.8 up the radius stays
    // 0.45.
    float L = length, W = width, r = std::min(0.45f, W / 4);
    switch (shape) {
        case PlateShape::Capsule: return Centred(CapsuleOutline(L, W));
        case PlateShape::Rectangle: return Centred(RoundCorners(Box(L, W), r));
        case PlateShape::Bar: return Centred(RoundCorners(Box(L, W * 0.8f), r * 0.7f));
        case PlateShape::LShape: {
            float a = W;
            // Both arms are as thick as the width, and the upright one is 0.75 of the length. That
            // height must exceed the width or the outline folds over.
            Outline l = {{0, 0}, {L, 0}, {L, a}, {a, a}, {a, L * 0.75f}, {0, L * 0.75f}};
            return Centred(RoundCorners(l, r));
        }
        case PlateShape::TShape: {
            float a = W;
            Outline t = {{-L / 2, 0}, {L / 2, 0}, {L / 2, a}, {a / 2, a}, {a / 2, L * 0.8f}, {-a / 2, L * 0.8f}, {-a / 2, a}, {-L / 2, a}};
            return Centred(RoundCorners(t, r));
        }
        case PlateShape::Triangle: {
            // The width plays no part here, nor for the disc; the height follows from the length
            // alone.
            Outline t = {{-L / 2, 0}, {L / 2, 0}, {0, L * 0.8f}};
            return Centred(RoundCorners(t, 0.6f, 4));
        }
        case PlateShape::Disc: return Centred(Circle({}, L / 2, 24));
        case PlateShape::Ring: {
            // A ring with a narrow cut: a simple outline the physics layer splits into pieces.
            float outer = L / 2, inner = std::max(0.6f, outer - W);
            float gap = 0.18f;
            Outline ring;
            int steps = 22;
            for (int i = 0; i <= steps; ++i) {
                float t = gap + (2 * PI - 2 * gap) * static_cast<float>(i) / static_cast<float>(steps);
                ring.push_back({outer * std::cos(t - PI / 2), outer * std::sin(t - PI / 2)});
            }
            // The inner arc runs backwards so that both arcs join into a single loop. Its margin
            // is 1.6 times the outer one at each end, hence 3.2 in the span, which keeps the cut
            // symmetrical.
            for (int i = steps; i >= 0; --i) {
                float t = gap * 1.6f + (2 * PI - 3.2f * gap) * static_cast<float>(i) / static_cast<float>(steps);
                ring.push_back({inner * std::cos(t - PI / 2), inner * std::sin(t - PI / 2)});
            }
            return Centred(ring);
        }
        case PlateShape::Cross: {
            float a = W / 2, h = L / 2;
            Outline c = {{-a, -h}, {a, -h}, {a, -a}, {h, -a}, {h, a}, {a, a}, {a, h}, {-a, h}, {-a, a}, {-h, a}, {-h, -a}, {-a, -a}};
            return Centred(RoundCorners(c, r));
        }
        case PlateShape::Star: {
            Outline s;
            // Points alternate between the radii every 36 degrees, starting at the top. The inner
            // radius is at least half the outer one, so the arms stay thick.
            float outer = L / 2, inner = std::max(W * 0.55f, outer * 0.5f);
            for (int i = 0; i < 10; ++i) {
                float t = PI / 2 + PI * static_cast<float>(i) / 5;
                float rr = i % 2 ? inner : outer;
                s.push_back({rr * std::cos(t), rr * std::sin(t)});
            }
            return Centred(RoundCorners(s, 0.35f));
        }
        case PlateShape::UShape: {
            float a = W, h = L * 0.75f;
            // The opening between the legs is the length minus twice the width, so the length must
            // be more than double the width.
            Outline u = {{-L / 2, 0}, {L / 2, 0}, {L / 2, h}, {L / 2 - a, h}, {L / 2 - a, a}, {-L / 2 + a, a}, {-L / 2 + a, h}, {-L / 2, h}};
            return Centred(RoundCorners(u, r));
        }
        case PlateShape::Zigzag: {
            float a = W, step = L / 3;
            // For length 6 and width 1 the step is 2: a lower bar from 0 to 4, a riser from 3 to
            // 4, and an upper bar that ends at 6.
            Outline z = {{0, 0}, {step * 2, 0}, {step * 2, step}, {L, step}, {L, step + a}, {step * 2 - a, step + a},
                         {step * 2 - a, a}, {0, a}};
            return Centred(RoundCorners(z, r));
        }
    }
    // Reached only for a value that is none of the listed shapes, which then gets a plain box.
    return Centred(Box(L, W));
}

}  // namespace levels
