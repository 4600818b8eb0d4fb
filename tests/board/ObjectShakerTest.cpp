/*
 * Tests the shaker on a real board with running physics. LoadBoard builds one plate that cannot
 * move and one that swings, then adds the shaker to the level object; the tests trigger blasts,
 * gathering or vibration and compare velocity, scale, position and parent before and after.
 * LoadBoard must run before the shaker member is used.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/ObjectShaker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

// The board shaker: blasts push loose plates by distance, pinned plates never move, the board's
// scale pulses back to exactly 1, and undo re-parents plates by their pins.
class ObjectShakerTest : public BoardFixture {
protected:
    // Plate 1 pinned by two screws; plate 2 hinged on one screw at (0, -4), hanging below it.
    Level* LoadBoard() {
        // The second bar is almost a point, from (0, -4) to (0, -4.01), so a single screw passes
        // through it and it stays free to turn.
        BoardData board = MakeBoard({HoleAt(1, {-3, 5}, true), HoleAt(2, {3, 5}, true), HoleAt(3, {0, -4}, true),
                                     HoleAt(4, {6, -8}, false)},
                                    {Bar(1, {-3, 5}, {3, 5}, 0), Bar(2, {0, -4}, {0, -4.01f}, 1)});
        Level* level = Load(board);
        Frames(2);
        shaker = level->gameObject()->AddComponent<ObjectShaker>();
        return level;
    }
    ObjectShaker* shaker = nullptr;
};

TEST_F(ObjectShakerTest, TheBlastFallsOffWithDistanceAndStopsAtItsRadius) {
    ObjectShaker probe;
    const float radius = probe.explosionRadius, force = probe.explosionForce;
    struct Case {
        float distance, impulse;
    };
    // The push falls off linearly, force * (1 - distance / radius): a quarter of the radius gives
    // 0.75 of the force and half gives 0.5. Distance 0 gives nothing, as there is no direction to
    // push in.
    for (const Case& c : {Case{0, 0}, Case{radius / 2, force / 2}, Case{radius / 4, force * 0.75f},
                          Case{radius, 0}, Case{radius * 2, 0}})
        EXPECT_NEAR(probe.ImpulseAt(c.distance), c.impulse, 1e-4f) << c.distance;
}

TEST_F(ObjectShakerTest, ABlastPushesAHingedPlateAwayAndNeverAPinnedOne) {
    ASSERT_NE(LoadBoard(), nullptr);
    Iron* pinned = FindIron(1);
    Iron* hinged = FindIron(2);
    ASSERT_EQ(pinned->rb->bodyType(), engine::RigidbodyType2D::Static);
    ASSERT_NE(hinged->rb->bodyType(), engine::RigidbodyType2D::Static);
    const engine::Vector2 pinnedAt = pinned->rb->position();

    // Half the radius to the plate's left: half the force, pointing right.
    const engine::Vector2 at = hinged->rb->position();
    // The plate may already be swinging, so its velocity is taken before the blast. The change in
    // velocity times the mass is the impulse received.
    const engine::Vector2 before = hinged->rb->velocity();
    shaker->Explosion(at.x - shaker->explosionRadius / 2, at.y);
    const engine::Vector2 push = (hinged->rb->velocity() - before) * hinged->rb->mass();
    EXPECT_NEAR(push.x, shaker->explosionForce / 2, shaker->explosionForce * 0.02f);
    EXPECT_NEAR(push.y, 0, shaker->explosionForce * 0.02f);
    ASSERT_EQ(shaker->childRigidbodies.size(), 1u);
    EXPECT_EQ(shaker->childRigidbodies[0].get(), hinged);

    // At the radius: nothing.
    const engine::Vector2 still = hinged->rb->velocity();
    shaker->Explosion(at.x + shaker->explosionRadius, at.y);
    EXPECT_NEAR((hinged->rb->velocity() - still).magnitude(), 0, 1e-4f);

    Frames(30);
    EXPECT_NEAR((pinned->rb->position() - pinnedAt).magnitude(), 0, 1e-4f);
}

TEST_F(ObjectShakerTest, TwoQuickBlastsEndWithTheBoardAtScaleOne) {
    ASSERT_NE(LoadBoard(), nullptr);
    shaker->Explosion(0, 0);
    Frames(6);
    EXPECT_NE(shaker->transform()->localScale().x, 1.0f) << "the board pulses";
    // The second blast arrives while the first pulse is still running. A pulse that took the
    // current scale as its resting value would end off 1 here.
    shaker->Explosion(0, 0);
    Frames(40);
    const engine::Vector3 scale = shaker->transform()->localScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
}

TEST_F(ObjectShakerTest, GatheringKeepsPinnedPlatesAndDetachesSwingingOnesWhichUndoBringsBack) {
    Level* level = LoadBoard();
    ASSERT_NE(level, nullptr);
    Iron* hinged = FindIron(2);
    // The undo record is taken while the plate is still under the board; SetupShake then detaches
    // it because it can swing.
    hinged->AddDataUndo();
    shaker->SetupShake();
    EXPECT_EQ(FindIron(1)->transform()->parent(), shaker->transform());
    EXPECT_EQ(FindHole(3)->transform()->parent(), shaker->transform());
    EXPECT_EQ(hinged->transform()->parent(), nullptr);

    // Its pin still holds it: the restore re-parents it under the board before taking its pose.
    hinged->UnDo();
    EXPECT_EQ(hinged->transform()->parent(), shaker->transform());
}

TEST_F(ObjectShakerTest, TheVibrationReturnsTheBoardToTheMiddle) {
    ASSERT_NE(LoadBoard(), nullptr);
    shaker->Shake();
    // After 20 frames the board must be visibly off centre, which proves that the later return to
    // the middle follows a real movement.
    Frames(20);
    EXPECT_GT(shaker->transform()->position().magnitude(), 0.01f);
    Frames(60);
    EXPECT_NEAR(shaker->transform()->position().x, 0, 1e-3f);
    EXPECT_NEAR(shaker->transform()->position().y, 0, 1e-3f);
}
