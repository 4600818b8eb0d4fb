/*
 * Checks how an ice outline becomes triangles, first as pure geometry and then on a loaded board.
 * TrianleController triangulates a set of points and so covers their hull, while
 * ArenaIceController::TrianglesOf keeps to the outline itself, which matters for concave shapes.
 * The tests compare summed triangle areas with the area of the outline. The board test follows the
 * same mesh into the sprite and the surface that plates land on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "board/ArenaIceController.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/TrianleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Triangulator.h"

using engine::Vector2;

namespace {

// Sums half the absolute cross product of two edges, so winding does not matter: (0,0), (4,0),
// (0,4) gives 16 / 2 = 8. Triangles lying over each other count twice, so an overlap shows as too
// large an area.
float AreaOf(const std::vector<TriangleD>& triangles) {
    float area = 0;
    for (const auto& t : triangles)
        area += std::fabs((t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p2.y - t.p1.y) * (t.p3.x - t.p1.x)) / 2;
    return area;
}

// Corners lie 60 degrees apart on a circle of radius 2, which makes the area 6 * sqrt(3), about
// 10.39.
std::vector<Vector2> Hexagon() {
    std::vector<Vector2> points;
    for (int k = 0; k < 6; ++k) {
        float a = engine::Mathf::PI / 3 * static_cast<float>(k);
        points.push_back({2 * std::cos(a), 2 * std::sin(a)});
    }
    return points;
}

// An L: concave, its hull is larger than itself.
const std::vector<Vector2> L_SHAPE = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};

}  // namespace

TEST(IceAreaTriangulationTest, AConvexOutlineIsCoveredExactly) {
    TrianleController triangulation;
    auto triangles = triangulation.AddData(Hexagon());
    // A convex outline of n corners splits into n - 2 triangles, here 6 - 2 = 4.
    EXPECT_EQ(triangles.size(), 4u);
    float hexagon = std::fabs(engine::Triangulator::SignedArea(Hexagon()));
    EXPECT_NEAR(AreaOf(triangles), hexagon, 1e-3f);
    EXPECT_NEAR(ArenaIceController::TrianglesOf(Hexagon()).Area(), hexagon, 1e-3f);
}

// Mended: small areas keep their triangles (the enclosing triangle keeps its fractions).
TEST(IceAreaTriangulationTest, SmallSquaresKeepBothTriangles) {
    // Each square lies between neighbouring whole numbers on both axes, so cutting its coordinates
    // to integers would collapse it to a point. The areas are 0.16 and 0.36, hence the tighter
    // tolerance below.
    const std::vector<Vector2> cases[] = {
        {{0.1f, -0.6f}, {0.5f, -0.6f}, {0.5f, -0.2f}, {0.1f, -0.2f}},
        {{1.2f, 1.2f}, {1.8f, 1.2f}, {1.8f, 1.8f}, {1.2f, 1.8f}},
    };
    for (const auto& square : cases) {
        TrianleController triangulation;
        auto triangles = triangulation.AddData(square);
        EXPECT_EQ(triangles.size(), 2u);
        EXPECT_NEAR(AreaOf(triangles), std::fabs(engine::Triangulator::SignedArea(square)), 1e-4f);
    }
}

// Mended: a concave area is drawn as its outline, not as the hull of its points.
TEST(IceAreaTriangulationTest, AConcaveOutlineIsDrawnAsItself) {
    TrianleController triangulation;
    // The hull bridges the notch from (4,1) to (1,4), so it loses only a corner triangle with legs
    // of 3: 16 - 4.5 = 11.5.
    EXPECT_NEAR(AreaOf(triangulation.AddData(L_SHAPE)), 4 * 4 - 3 * 3 / 2.0f, 1e-3f);  // the hull
    auto mesh = ArenaIceController::TrianglesOf(L_SHAPE);
    // The L itself is a 4 by 1 foot plus a 1 by 3 upright, 7 in all.
    EXPECT_NEAR(mesh.Area(), 7, 1e-3f);
    // Three indices make one triangle. Each centre must lie inside the L, which catches a triangle
    // across the notch: (4,1), (1,1), (1,4) has its centre at (2,2), outside.
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        Vector2 c = (mesh.vertices[static_cast<size_t>(mesh.triangles[i])] +
                     mesh.vertices[static_cast<size_t>(mesh.triangles[i + 1])] +
                     mesh.vertices[static_cast<size_t>(mesh.triangles[i + 2])]) /
                    3.0f;
        EXPECT_TRUE(engine::Triangulator::Contains(L_SHAPE, c));
    }
}

// Two points enclose no area, so both routes return an empty result.
TEST(IceAreaTriangulationTest, FewPointsGiveNothingAndAPointOnTheCircleIsInside) {
    TrianleController triangulation;
    EXPECT_TRUE(triangulation.AddData({{0, 0}, {1, 0}}).empty());
    EXPECT_TRUE(ArenaIceController::TrianglesOf({{0, 0}, {1, 1}}).triangles.empty());
    double xc, yc, r;
    // The first point is tested against the circle through the other three, here the unit circle.
    // A point exactly on the rim counts as inside, and the centre and radius come back through the
    // last arguments.
    EXPECT_TRUE(TrianleController::InCircle({1, 0}, {0, 1}, {-1, 0}, {0, -1}, xc, yc, r));
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_FALSE(TrianleController::InCircle({1.01f, 0}, {0, 1}, {-1, 0}, {0, -1}, xc, yc, r));
    // Three points on one line have no circle, so the answer is false even though the tested point
    // equals one of them.
    EXPECT_FALSE(TrianleController::InCircle({0, 0}, {0, 0}, {1, 0}, {2, 0}, xc, yc, r));  // collinear on one row
    // The long side is the line x + y = 1: 0.4 falls inside it and 1.6 beyond.
    EXPECT_TRUE(ArenaIceController::IsPointInTriangle({0.2f, 0.2f}, {0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(ArenaIceController::IsPointInTriangle({0.8f, 0.8f}, {0, 0}, {1, 0}, {0, 1}));
}

class IceAreaBoardTest : public BoardFixture {};

// On a board: the ice is drawn as its triangles and a plate falling onto it comes to rest there.
TEST_F(IceAreaBoardTest, APlateFallsOntoTheIceAndRebuildingReplacesTheIce) {
    BoardData board = MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {6, 8}, true),
                                 HoleAt(4, {-6, 8}, true), HoleAt(5, {0, -8}, false)},
                                {Bar(1, {-3, 4}, {3, 4}, 0), Bar(2, {-6, 8}, {6, 8}, 1)});
    // A slab 10 wide and 1 high with its top at y = -2, right below the lower bar.
    board.iceAreas.push_back({{{-5, -3}, {5, -3}, {5, -2}, {-5, -2}}});
    Load(board);
    auto* ice = engine::FindObjectOfType<ArenaIceController>();
    ASSERT_NE(ice, nullptr);
    Frames(2);
    EXPECT_NEAR(ice->CombinedMesh().Area(), 10, 1e-3f);
    // Two triangles of three indices each draw the four-cornered slab.
    EXPECT_EQ(ice->spriteRenderer1->sprite->indices.size(), 6u);
    EXPECT_EQ(ice->Parent->childCount(), 1);
    // Building again must replace the earlier sprite object, so the parent still has one child a
    // frame later.
    ice->CreateSpriteAllPoint();
    Frames(1);
    EXPECT_EQ(ice->Parent->childCount(), 1);
    // Both screws of the lower bar out: it drops onto the ice and stays on it.
    Iron* bar = FindIron(1);
    // Clearing the flags directly frees the bar without playing any moves.
    for (auto& pin : bar->screws_holes) pin.hasScrew = false;
    Frames(180);
    // The bar starts at y = 4. Below 0 proves that it fell, and above -2.5 that the ice stopped
    // it, with some slack around the top at -2.
    EXPECT_GT(bar->transform()->position().y, -2.5f);
    EXPECT_LT(bar->transform()->position().y, 0);
}
