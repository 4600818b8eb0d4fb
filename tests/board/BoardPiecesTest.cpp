/*
 * Plays small hand-built boards through the fixture and checks how locks, ad holes and plate undo
 * change them. A test fills in a BoardData, loads it, then looks up holes and plates by id, so
 * loading has to come first. Taps and moves drive the same singletons that the checks read, such
 * as GamePlay::instance and Level::Instance. Physics results appear only after enough frames have
 * been stepped, which is why the moves carry frame counts. The last test needs no board and checks
 * a plain record copy.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/AdsHole.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Key.h"
#include "board/LevelConfigExcelData.h"
#include "board/LevelManager.h"
#include "foundation/LevelRemoteConfigModel.h"
#include "board/Level.h"
#include "board/Lock.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/GameConfig.h"

class LockAndKeyTest : public BoardFixture {};

TEST_F(LockAndKeyTest, APlateThatTouchesTheKeyOpensTheLockedHole) {
    BoardData board = MakeBoard({HoleAt(1, {-3, 6}, true), HoleAt(2, {3, 6}, true), HoleAt(3, {5, -2}, true),
                                 HoleAt(4, {-6, -7}, false), HoleAt(5, {6, -7}, false), HoleAt(6, {-5, -2}, true)},
                                {Bar(1, {-3, 6}, {3, 6}, 0), Bar(2, {-5, -2}, {5, -2}, 1)});
    // The vector counts from zero while ids start at 1, so index 2 is hole 3, the same id the key
    // names below.
    board.holes[2].hasLock = true;
    board.keys.push_back({1, {0, 2}, 3});  // below plate 1, which falls through it
    ASSERT_NE(Load(board), nullptr);
    Hole* locked = FindHole(3);
    ASSERT_TRUE(locked->loc);
    // Hole 3 was built with a screw, but the lock keeps it hidden until the key arrives.
    EXPECT_FALSE(locked->screw->gameObject()->activeSelf());
    ASSERT_EQ(Level::Instance->keys.size(), 1u);
    // A tap on the locked hole lifts nothing.
    Tap(3);
    EXPECT_FALSE(GamePlay::instance->isClick);

    // Plate 1 still hangs on hole 2 after this move; only the next one frees it to fall.
    Move(1, 4, 20);
    Move(2, 5, 150);  // plate 1 falls through the key; the key flies for a second
    EXPECT_FALSE(locked->hasLock);
    EXPECT_TRUE(locked->screw->gameObject()->activeSelf());
    EXPECT_FALSE(locked->loc);
    EXPECT_TRUE(Level::Instance->keys.empty());  // the destroyed key left the list
    // Undo does not lock the hole again.
    UndoManager::Ins()->Undo();
    Frames(2);
    EXPECT_FALSE(locked->hasLock);
    EXPECT_TRUE(locked->screw->gameObject()->activeSelf());
}

class AdsHoleTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        BoardData board = MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false)},
                                    {Bar(1, {-3, 4}, {3, 4}, 0)});
        board.holes[2].hasAdsHole = true;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use hole
        // 3 without checking the load again.
        ASSERT_NE(Load(board), nullptr);
    }
};

TEST_F(AdsHoleTest, BadgeIconFollowsTheRules) {
    AdsHole* badge = FindHole(3)->adsHole.get();
    ASSERT_NE(badge, nullptr);
    // Hole 3 lies at x = 0, so this is the badge's sideways offset from its hole.
    EXPECT_NEAR(badge->transform()->position().x, 0.15f, 1e-4);
    EXPECT_EQ(Level::Instance->adsHoles.size(), 1u);
    EXPECT_EQ(Level::Instance->allAdsHoles.size(), 1u);
    // The cheat flag hides both icons, even in a level with ad holes. Otherwise the ads icon needs
    // isHoleAds set and canSkipAds clear, and the other combinations show the add icon.
    const struct {
        bool cheatHole, isHoleAds, canSkipAds, ads, add;
    } cases[] = {
        {true, true, false, false, false},
        {false, false, false, false, true},
        {false, true, true, false, true},
        {false, true, false, true, false},
    };
    for (const auto& c : cases) {
        GameConfig::instance->isCheatHole = c.cheatHole;
        GameConfig::instance->canSkipAds = c.canSkipAds;
        LevelManager::instance->isHoleAds = c.isHoleAds;
        badge->CheckAdsBtn();
        EXPECT_EQ(badge->adsGO->activeSelf(), c.ads);
        EXPECT_EQ(badge->addGO->activeSelf(), c.add);
    }
}

TEST_F(AdsHoleTest, APaidHoleIsAnOrdinaryHoleAndItsBadgeLeavesTheLists) {
    Tap(1);
    Tap(3);  // the extra hole: the offer, not a move
    EXPECT_FALSE(FindHole(3)->hasScrew);
    EXPECT_EQ(GamePlay::instance->currentAdsHole.get(), FindHole(3));
    // The offer also ends the selection, so Move(1, 3) below has to lift screw 1 afresh.
    EXPECT_FALSE(GamePlay::instance->isClick);
    AdsHole* badge = FindHole(3)->adsHole.get();
    GamePlay::instance->WatchAdsHole();
    EXPECT_FALSE(FindHole(3)->hasAdsHole);
    EXPECT_FALSE(badge->gameObject()->activeSelf());
    EXPECT_TRUE(Level::Instance->adsHoles.empty());
    EXPECT_TRUE(Level::Instance->allAdsHoles.empty());
    Move(1, 3);
    EXPECT_TRUE(FindHole(3)->hasScrew);
}

class IronUndoTest : public BoardFixture {};

TEST_F(IronUndoTest, UndoRestoresTheWorldPoseAcrossAParentChangeAndTheVelocity) {
    ASSERT_NE(Load(MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false)},
                             {Bar(1, {-3, 4}, {3, 4}, 0)})),
              nullptr);
    Iron* plate = FindIron(1);
    Move(1, 3, 20);  // hangs on hole 2 and swings
    engine::Vector3 position = plate->transform()->position();
    engine::Vector2 velocity = plate->rb->velocity();
    // With a plate at rest, the velocity checks below would pass even if nothing were restored.
    ASSERT_GT(velocity.magnitude(), 0.01f);
    plate->AddDataUndo();
    auto* holder = engine::GameObject::Create("Shaker");
    // The turned and shifted parent tells world from local poses: a stored local (0, 4) reapplied
    // under it would land near (0, 2.46).
    holder->transform()->SetPositionAndRotation({2, -1, 0}, engine::Quaternion::Euler(0, 0, 30));
    plate->transform()->SetParent(holder->transform(), true);
    plate->transform()->SetPosition({5, 5, 0});
    plate->UnDo();
    // Compared before another frame runs, since gravity would already have changed the velocity.
    EXPECT_NEAR(plate->transform()->position().x, position.x, 1e-3);
    EXPECT_NEAR(plate->transform()->position().y, position.y, 1e-3);
    EXPECT_NEAR(plate->rb->velocity().x, velocity.x, 1e-4);
    EXPECT_NEAR(plate->rb->velocity().y, velocity.y, 1e-4);
    Frames(1);  // one pin: dynamic again, moving on with the restored velocity
    EXPECT_EQ(plate->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_GT(plate->rb->velocity().magnitude(), 0.01f);
}

TEST(LevelRecordsTest, CopyFromExcelDataTakesEachFieldByName) {
    // The two types order their fields differently, and the five distinct values expose a copy by
    // position: 40 comes second here but fourth in the model.
    LevelConfigExcelData row{7, 40, 90, 3, 5};
    LevelRemoteConfigModel model;
    model.CopyFromExcelData(row);
    EXPECT_EQ(model, (LevelRemoteConfigModel{7, 3, 5, 40, 90}));
}
