/*
 * Checks how polygon outlines are split into convex pieces and which outlines are refused. Good
 * outlines go straight to PolygonDecomposition, and the pieces are judged by the Area and Convex
 * helpers here. Bad outlines go through a PolygonCollider2D in a running world, to show that a
 * refusal leaves no shape behind and that a later good outline is taken. The last tests cover
 * shapes that become too small or too thin when scaled.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/PolygonDecomposition.h"

using engine::PolygonDecomposition;
using engine::Vector2;

namespace {

// Dropping the sign makes the area the same for clockwise and counter-clockwise outlines.
float Area(const std::vector<Vector2>& polygon) { return std::fabs(PolygonDecomposition::SignedArea(polygon)); }

// Takes the cross product of the two edges at each run of three corners, wrapping at the end, and
// wants it above zero. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 0 = 1, a left turn. A piece
// listed clockwise or with a straight corner therefore fails too.
bool Convex(const std::vector<Vector2>& piece) {
    for (size_t i = 0, n = piece.size(); i < n; ++i) {
        Vector2 a = piece[i], b = piece[(i + 1) % n], c = piece[(i + 2) % n];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
    }
    return true;
}

struct OutlineCase {
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores and
    // must be unique in its suite.
    const char* name;
    std::vector<Vector2> outline;
};

// The decomposition is pure geometry, so these cases run without an application.
class GoodOutlines : public testing::TestWithParam<OutlineCase> {};

TEST_P(GoodOutlines, SplitIntoConvexPiecesCoveringTheOutline) {
    const auto& outline = GetParam().outline;
    auto result = PolygonDecomposition::Decompose(outline);
    ASSERT_TRUE(result.ok()) << result.error;
    float total = 0;
    for (const auto& piece : result.pieces) {
        EXPECT_GE(piece.size(), 3u);
        // Eight is the number of corners a Box2D polygon takes by default.
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(Convex(piece));
        total += Area(piece);
    }
    // A gap between pieces would make the total too small and an overlap too large. The tolerance
    // grows with the outline's area but stays at 0.001 for areas below 1.
    EXPECT_NEAR(total, Area(outline), 1e-3f * std::max(1.0f, Area(outline)));
}

std::vector<Vector2> Circle(int n, float r, bool clockwise) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        // The sign of the angle sets the winding. Four points of radius 1 counter-clockwise are
        // (1,0), (0,1), (-1,0) and (0,-1), up to rounding.
        float a = (clockwise ? -1.0f : 1.0f) * 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> Star(int spikes) {
    std::vector<Vector2> out;
    // Corners alternate between radius 2 and 0.8, which makes the inner ones concave. Seven spikes
    // give 14 corners.
    for (int i = 0; i < spikes * 2; ++i) {
        float a = engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(spikes);
        float r = i % 2 == 0 ? 2.0f : 0.8f;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// The cases cover both windings, concave corners and outlines of more than eight corners. The last
// one repeats its first point at the end, has a straight point at (1, 0) and a near double at (2,
// 0.0001).
INSTANTIATE_TEST_SUITE_P(
    Outlines, GoodOutlines,
    testing::Values(OutlineCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}},
                    OutlineCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                    OutlineCase{"U", {{-2, -1}, {2, -1}, {2, 1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {-2, 1}}},
                    OutlineCase{"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
                    OutlineCase{"TwentyGon", Circle(20, 1.5f, false)},
                    OutlineCase{"ClockwiseFortyGon", Circle(40, 2, true)},
                    OutlineCase{"Star", Star(7)},
                    OutlineCase{"ClosedWithRepeatAndStraightPoints",
                                {{0, 0}, {1, 0}, {2, 0}, {2, 0.0001f}, {2, 2}, {0, 2}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal is seen on a collider, so these cases need the physics fixture; WithParamInterface
// adds the parameter to it.
class BadOutlines : public PhysicsTest, public testing::WithParamInterface<OutlineCase> {};

TEST_P(BadOutlines, AreRefusedWithoutAShape) {
    GameObject* plate = Object("Plate", {0, 0});
    AddBody(plate, Body::Dynamic);
    auto* polygon = plate->AddComponent<engine::PolygonCollider2D>();
    polygon->SetPoints(GetParam().outline);
    // A refused outline leaves a reason, no pieces and no shape, and the world still steps with
    // such a collider in it.
    EXPECT_FALSE(polygon->refusal().empty());
    EXPECT_TRUE(polygon->pieces().empty());
    EXPECT_FALSE(polygon->HasShape());
    Steps(5);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.1f, 0.1f}), nullptr);
    // A good outline afterwards is taken.
    polygon->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    EXPECT_TRUE(polygon->HasShape());
    EXPECT_TRUE(polygon->refusal().empty());
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

// In "ThreeWithTwoWelded" the last two points are about 0.002 apart and merge, leaving too few
// corners. "Bowtie" has crossing edges, while "FigureEight" only touches itself, passing through
// (1, 1) twice.
INSTANTIATE_TEST_SUITE_P(
    Outlines, BadOutlines,
    testing::Values(OutlineCase{"TwoPoints", {{0, 0}, {1, 1}}},
                    OutlineCase{"ThreeWithTwoWelded", {{0, 0}, {1, 0}, {1.002f, 0.001f}}},
                    OutlineCase{"AllWithinWeldDistance", {{0, 0}, {0.001f, 0}, {0, 0.002f}, {0.001f, 0.001f}}},
                    OutlineCase{"Collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                    OutlineCase{"BackAndForth", {{0, 0}, {2, 0}, {1, 0}}},
                    OutlineCase{"NoArea", {{0, 0}, {1, 0}, {1, 0.000001f}}},
                    OutlineCase{"Bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
                    OutlineCase{"FigureEight", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
                    OutlineCase{"SelfCrossingStar", {{0, 0}, {2, 1}, {-1, 1}, {1, 0}, {0.5f, 2}}},
                    OutlineCase{"NotANumber", {{0, 0}, {1, 0}, {NaN, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SliversAtTinyScalesAreLeftOutWithoutAborting) {
    GameObject* plate = Object("Plate", {0, 0});
    AddBody(plate, Body::Dynamic);
    auto* polygon = plate->AddComponent<engine::PolygonCollider2D>();
    // A thin spur on an otherwise healthy outline.
    polygon->SetPoints({{-1, -1}, {1, -1}, {1, 0.99f}, {3, 0.995f}, {1, 1}, {-1, 1}});
    EXPECT_TRUE(polygon->refusal().empty());
    EXPECT_TRUE(polygon->HasShape());
    Steps(2);
    // The spur is 0.01 high at full size and shrinks with the plate, down to a scale of exactly
    // zero. The list ends at 1, so the shape must come back after it could not be built.
    for (float scale : {0.01f, 0.003f, 0.0001f, 0.0f, 1.0f}) {
        plate->transform()->SetLocalScale({scale, scale, 1});
        Steps(2);
    }
    EXPECT_TRUE(polygon->HasShape());
    GameObject* box = BoxPlate("Box", {5, 0}, {0.001f, 0.001f}, Body::Dynamic);
    GameObject* ball = Object("Ball", {8, 0});
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0);
    Steps(2);
    // A box of 0.001 and a circle of radius zero are not errors; the colliders stay but have no
    // shape.
    EXPECT_FALSE(box->GetComponent<engine::Collider2D>()->HasShape());
    EXPECT_FALSE(ball->GetComponent<engine::Collider2D>()->HasShape());
}

TEST(PolygonDecompositionTest, PiecesOfSafeShapeKeepTheirHull) {
    std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    // MakeSafeConvex rewrites the vector it is given, so the five points become the four on the
    // hull.
    ASSERT_TRUE(PolygonDecomposition::MakeSafeConvex(square));
    EXPECT_EQ(square.size(), 4u) << "the inner point is not on the hull";
    // Both triangles below are properly convex. The first is refused for being 0.001 high over a
    // length of 2, the second for having sides of just 0.004.
    std::vector<Vector2> sliver{{0, 0}, {2, 0}, {1, 0.001f}};
    EXPECT_FALSE(PolygonDecomposition::MakeSafeConvex(sliver));
    std::vector<Vector2> speck{{0, 0}, {0.004f, 0}, {0, 0.004f}};
    EXPECT_FALSE(PolygonDecomposition::MakeSafeConvex(speck));
}

}  // namespace
