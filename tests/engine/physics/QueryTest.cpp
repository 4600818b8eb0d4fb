/*
 * Checks which colliders the 2D physics queries report for points, circles, rays and whole
 * colliders, and in which order. The tests place plates and bare objects through helpers of the
 * base fixture, query straight away without stepping a simulation, and compare the returned
 * collider pointers or counts. Objects are put on layers by the numbers looked up in SetUp, while
 * the masks are built from layer names, so both sides rest on the name table that SetUp installs
 * first.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using engine::Collider2D;
using engine::ContactFilter2D;
using engine::Physics2D;

namespace {

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The table has to be in place before the lookups below, which resolve names against it.
        // GetMask in the tests uses the same names, so an object made with iron1 is one that a
        // mask of "Iron1" selects.
        engine::Physics2D::SetLayerNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Hole",
                                          "Iron1", "Iron2"});
        hole = LayerMask::NameToLayer("Hole");
        iron1 = LayerMask::NameToLayer("Iron1");
        iron2 = LayerMask::NameToLayer("Iron2");
    }
    using LayerMask = engine::LayerMask;
    int hole = -1, iron1 = -1, iron2 = -1;
};

TEST_F(QueryTest, PointQueriesHonourTheMask) {
    // Low covers x from -1 to 1 and High from -0.5 to 1.5, so the origin lies in both plates while
    // x = -0.8 lies in Low alone.
    GameObject* low = BoxPlate("Low", {0, 0}, {2, 2}, Body::Static, iron1);
    GameObject* high = BoxPlate("High", {0.5f, 0}, {2, 2}, Body::Static, iron2);
    GameObject* holeArea = Object("HoleArea", {0, 0}, hole);
    holeArea->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);

    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Iron1")), low->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Iron2")), high->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Hole")), holeArea->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, LayerMask::GetMask("Iron1", "Iron2")).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPointAll({-0.8f, 0}, LayerMask::GetMask("Iron1", "Iron2")).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Water")), nullptr);
    // An unknown name has to yield a mask that selects nothing. If it fell back to all layers,
    // this query would return one of the three colliders at the origin.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("NoSuchLayer")), nullptr);
}

TEST_F(QueryTest, ResultsComeByDepthThenCreation) {
    GameObject* a = BoxPlate("A", {0, 0}, {2, 2}, Body::Static);
    GameObject* b = BoxPlate("B", {0, 0}, {2, 2}, Body::Static);
    GameObject* c = BoxPlate("C", {0, 0}, {2, 2}, Body::Static);
    // The last plate created moves to the smallest z, so it must overtake the other two. A and B
    // stay level at z 0 and fall back to creation order, giving C, A, B.
    c->transform()->SetPosition(Vector3{0, 0, -1});
    auto all = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], c->GetComponent<Collider2D>());
    EXPECT_EQ(all[1], a->GetComponent<Collider2D>());
    EXPECT_EQ(all[2], b->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c->GetComponent<Collider2D>());
}

TEST_F(QueryTest, TriggersAreIncludedOrLeftOut) {
    GameObject* solid = BoxPlate("Solid", {0, 0}, {2, 2}, Body::Static);
    GameObject* area = Object("Area", {0, 0});
    area->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);

    std::vector<Collider2D*> found;
    // A filter left at its defaults skips triggers, unlike the mask queries further down, which
    // count them until queriesHitTriggers is turned off.
    ContactFilter2D solidsOnly;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, solidsOnly, found), 1);
    EXPECT_EQ(found[0], solid->GetComponent<Collider2D>());
    ContactFilter2D withTriggers;
    withTriggers.useTriggers = true;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, withTriggers, found), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ContactFilter2D::NoFilter(), found), 2);
    withTriggers.SetLayerMask(LayerMask::GetMask("Iron1"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, withTriggers, found), 0);

    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u) << "mask queries report triggers by default";
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);

    // Switching at run time.
    area->GetComponent<Collider2D>()->SetIsTrigger(false);
    // The static switch is still off here, so the count returns to 2 only because the area has
    // stopped being a trigger.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
}

// A concave outline is split into several pieces, and a query touching more than one of them must
// still list the collider once. The test finds a point on a shared edge, where a result per piece
// would show up as a duplicate.
TEST_F(QueryTest, MultiPieceColliderIsReportedOnce) {
    GameObject* plate = PolygonPlate("U", {0, 0}, UShape(), Body::Static, iron1);
    auto* polygon = plate->GetComponent<engine::PolygonCollider2D>();
    ASSERT_GE(polygon->pieces().size(), 2u);
    // A point on an edge two pieces share: the line where the outline was split.
    Vector2 seam;
    bool foundSeam = false;
    const auto& pieces = polygon->pieces();
    for (size_t i = 0; i < pieces.size() && !foundSeam; ++i)
        for (size_t j = i + 1; j < pieces.size() && !foundSeam; ++j)
            for (size_t k = 0; k < pieces[i].size() && !foundSeam; ++k) {
                // The modulo closes the outline, pairing the last vertex with the first. Pieces
                // wound the same way run along a shared edge in opposite directions, so edge u to
                // v here is looked for as v to u in the other piece. The comparison is exact and
                // needs both pieces to hold identical coordinates.
                Vector2 u = pieces[i][k], v = pieces[i][(k + 1) % pieces[i].size()];
                for (size_t m = 0; m < pieces[j].size(); ++m)
                    if (pieces[j][m] == v && pieces[j][(m + 1) % pieces[j].size()] == u) {
                        seam = (u + v) * 0.5f;
                        foundSeam = true;
                    }
            }
    ASSERT_TRUE(foundSeam);
    auto onSeam = Physics2D::OverlapPointAll(seam);
    ASSERT_EQ(onSeam.size(), 1u);
    EXPECT_EQ(onSeam[0], polygon);
    EXPECT_EQ(Physics2D::OverlapCircleAll(seam, 0.3f).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0.5f}).size(), 0u) << "inside the notch of the U";

    GameObject* other = BoxPlate("Other", {0, -0.5f}, {3, 0.4f}, Body::Static, iron2);
    std::vector<Collider2D*> overlapping;
    // The bar spans y from -0.7 to -0.3 and crosses the U. The count of 1 shows that the asking
    // collider does not report itself.
    EXPECT_EQ(polygon->OverlapCollider(ContactFilter2D::NoFilter(), overlapping), 1);
    EXPECT_EQ(overlapping[0], other->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCollider(*other->GetComponent<Collider2D>(), ContactFilter2D::NoFilter(), overlapping),
              1);
    // The same vector held the other plate a moment ago, so finding the polygon at index 0 shows
    // that a query replaces old contents instead of appending.
    EXPECT_EQ(overlapping[0], polygon);
    // Only the polygon itself is on Iron1, so nothing is left to report.
    EXPECT_EQ(polygon->OverlapCollider(ContactFilter2D().SetLayerMask(LayerMask::GetMask("Iron1")), overlapping), 0);
}

TEST_F(QueryTest, CircleQueriesMeasureFromTheShapes) {
    GameObject* box = BoxPlate("Box", {0, 0}, {2, 2}, Body::Static);
    GameObject* ball = Object("Ball", {5, 0});
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(1);
    // The box ends at x = 1: a circle at 1.4 reaches back to 0.9 and touches it, one at 1.6 stops
    // at 1.1. The ball begins at x = 4, which a circle at 3.6 reaches (4.1) and one at 3.4 does
    // not (3.9).
    EXPECT_EQ(Physics2D::OverlapCircle({1.4f, 0}, 0.5f), box->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({1.6f, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({3.6f, 0}, 0.5f), ball->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({3.4f, 0}, 0.5f), nullptr);
    // This circle covers x from 0.9 to 4.1, just enough to touch both shapes.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 1.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), box->GetComponent<Collider2D>()) << "fully inside";
}

TEST_F(QueryTest, RaycastFindsTheFirstHit) {
    GameObject* near = BoxPlate("Near", {3, 0}, {2, 2}, Body::Static);
    BoxPlate("Far", {8, 0}, {2, 2}, Body::Static);
    auto hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->GetComponent<Collider2D>());
    // Near is 2 wide around x = 3, so its facing side is at x = 2. The normal points back towards
    // the start of the ray.
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), near->transform());

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, LayerMask::GetMask("Iron1")));

    // A ray cast straight into the board finds what lies under its start.
    auto under = Physics2D::Raycast({3.5f, 0.5f}, {0, 0});
    ASSERT_TRUE(under);
    EXPECT_EQ(under.collider, near->GetComponent<Collider2D>());
    EXPECT_EQ(under.distance, 0.0f);
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {0, 0}));
}

TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNow) {
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    // No step runs between the move and the query, so the query itself must account for the new
    // transform.
    plate->transform()->SetPosition(Vector3{6, 6, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({6, 6}), plate->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    plate->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 6}), nullptr);
    plate->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 6}), plate->GetComponent<Collider2D>());
    // The object stays active here; switching off the collider alone is enough to hide it.
    plate->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 6}), nullptr);
}

}  // namespace
