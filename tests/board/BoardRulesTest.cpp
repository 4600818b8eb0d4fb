#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BoardFixture.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/HoleInIron.h"
#include "board/IceScrew.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "board/RangeCheckIron.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FrozenEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SimplePool.h"

using engine::RigidbodyType2D;

namespace {

int HoldingPins(Iron* iron) {
    int n = 0;
    for (const auto& pin : iron->screws_holes) n += pin.hasScrew ? 1 : 0;
    return n;
}

}  // namespace

class SetUpTest : public BoardFixture {};

TEST_F(SetUpTest, AHoleUnderThreePlatesPinsEachWithItsOwnHoleSprite) {
    BoardData board = MakeBoard({HoleAt(1, {0, 0}, true), HoleAt(2, {-4, 0}, true), HoleAt(3, {4, 0}, true),
                                 HoleAt(4, {0, -4}, true), HoleAt(5, {0, 4}, true), HoleAt(6, {-4, -4}, true),
                                 HoleAt(7, {4, 4}, true), HoleAt(8, {-4, 6}, false)},
                                {Bar(1, {-4, 0}, {4, 0}, 0), Bar(2, {0, -4}, {0, 4}, 1), Bar(3, {-4, -4}, {4, 4}, 2)});
    Level* level = Load(board);
    ASSERT_NE(level, nullptr);
    for (int id = 1; id <= 3; ++id) {
        Iron* iron = FindIron(id);
        ASSERT_EQ(iron->screws_holes.size(), 3u) << "plate " << id;
        Screw_Hole* centre = iron->GetScrew_Hole(FindHole(1)->screw.get());
        ASSERT_NE(centre, nullptr);
        EXPECT_TRUE(centre->hasScrew);
        EXPECT_NEAR(centre->anchorX, 0, 1e-3);
        std::vector<int> orders;
        for (HoleInIron* sprite : iron->gameObject()->GetComponentsInChildren<HoleInIron>())
            orders.push_back(sprite->spriteRenderer->sortingOrder);
        EXPECT_EQ(orders, std::vector<int>(3, iron->layer * 2 + 4)) << "plate " << id;
    }
    // The empty hole gives nothing; the screws went to the board's list in hole order.
    EXPECT_EQ(level->screws.size(), 8u);
    EXPECT_FALSE(FindHole(8)->screw->gameObject()->activeSelf());
}

class PinPhysicsTest : public BoardFixture {};

TEST_F(PinPhysicsTest, BodyFollowsTheHoldingPins) {
    BoardData board = MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {-6, -6}, false),
                                 HoleAt(4, {6, -6}, false), HoleAt(5, {-3, -2}, true), HoleAt(6, {3, -2}, true)},
                                {Bar(1, {-3, 4}, {3, 4}, 0), Bar(2, {-3, -2}, {3, -2}, 1)});
    board.irons[1].hasIce = true;
    ASSERT_NE(Load(board), nullptr);
    Iron* plate = FindIron(1);
    Iron* ice = FindIron(2);
    const struct {
        int from, to;
        RigidbodyType2D plateBody;
        bool hinged;
    } steps[] = {{1, 3, RigidbodyType2D::Dynamic, true}, {2, 4, RigidbodyType2D::Dynamic, false}};
    EXPECT_EQ(plate->rb->bodyType(), RigidbodyType2D::Static);
    for (const auto& s : steps) {
        Move(s.from, s.to, 2);
        EXPECT_EQ(plate->rb->bodyType(), s.plateBody) << s.from;
        EXPECT_EQ(plate->hinge->enabled(), s.hinged) << s.from;
        if (s.hinged) EXPECT_EQ(plate->hinge->connectedBody(), FindHole(2)->rb.get());
    }
    // An ice plate on one pin stays frozen in place; with none it thaws and falls.
    EXPECT_TRUE(ice->IsShowIce());
    Move(5, 1, 2);
    EXPECT_EQ(ice->rb->bodyType(), RigidbodyType2D::Static);
    EXPECT_TRUE(ice->IsShowIce());
    EXPECT_TRUE(ice->GetComponent<engine::FrozenEffect>()->enabled());
    Move(6, 2, 2);
    EXPECT_EQ(ice->rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(ice->IsShowIce());
}

TEST_F(PinPhysicsTest, AFallingPlateIsKeptInsideThePlayArea) {
    BoardData board = MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {-6, -6}, false),
                                 HoleAt(4, {6, -6}, false)},
                                {Bar(1, {-3, 4}, {3, 4}, 0)});
    ASSERT_NE(Load(board), nullptr);
    Iron* plate = FindIron(1);
    Move(1, 3, 2);
    Move(2, 4, 1);
    plate->transform()->SetPosition({14, 18, 0});
    plate->rb->SetVelocity({5, 5});
    Frames(1);
    EXPECT_FLOAT_EQ(plate->transform()->position().x, 10);
    EXPECT_LE(plate->transform()->position().y, 15.0f);
}

// Holes 1 and 2 pin plate 1 at its ends; holes 3 and 4 are free.
TEST_F(PinPhysicsTest, APlateHangingOnOneScrewSettlesWithinAFewSwings) {
    ASSERT_NE(Load(MakeBoard({HoleAt(1, {-4, 4}, true), HoleAt(2, {4, 4}, true), HoleAt(3, {-6, -7}, false),
                              HoleAt(4, {6, -7}, false)},
                             {Bar(1, {-4, 4}, {4, 4}, 0)})),
              nullptr);
    Iron* plate = FindIron(1);
    Move(2, 3, 0);  // from level it swings down on hole 1
    float lowestTurn = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lowestTurn = std::min(lowestTurn, plate->transform()->eulerAngles().z > 180 ? plate->transform()->eulerAngles().z - 360
                                                                                    : plate->transform()->eulerAngles().z);
    }
    EXPECT_LT(lowestTurn, -110.0f) << "the first swing goes well past hanging straight down";
    Frames(60 * 9);
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        fastest = std::max(fastest, std::fabs(plate->rb->angularVelocity()));
    }
    EXPECT_LT(fastest, 5.0f) << "degrees per second, ten seconds after it was freed";
}

TEST_F(PinPhysicsTest, AFreePlateFallsThroughTheBarAboutAsFastAsWithoutDrag) {
    // Plate 1 balances on hole 1 at its centre, then falls from rest when that screw goes.
    BoardData board = MakeBoard({HoleAt(1, {0, 4}, true), HoleAt(2, {4, 4}, true), HoleAt(3, {-6, -7}, false),
                                 HoleAt(4, {6, -7}, false)},
                                {Bar(1, {-4, 4}, {4, 4}, 0)});
    auto framesToTheBar = [&](bool withoutDrag) {
        Load(board);
        if (withoutDrag) {
            FindIron(1)->rb->SetDrag(0);
            FindIron(1)->rb->SetAngularDrag(0);
        }
        Move(2, 3, 30);
        Move(1, 4, 0);
        int frames = 0;
        while (frames < 600 && RangeCheckIron::Instance()->numberIron == 0) {
            Frames(1);
            ++frames;
        }
        return frames;
    };
    int free = framesToTheBar(true), plate = framesToTheBar(false);
    ASSERT_LT(free, 600);
    EXPECT_GE(plate, free);
    EXPECT_LE(plate, free * 1.05) << free << " frames without drag";
}

class MoveRulesTest : public BoardFixture {
protected:
    // Plate 1 spans holes 1-2 and covers the empty hole 3 without a hole there; hole 4 is free;
    // plate 2 holds three screws (5, 6, 7), so one of them can leave and come back.
    void SetUp() override {
        BoardFixture::SetUp();
        BoardData board = MakeBoard(
            {HoleAt(1, {-4, 5}, true), HoleAt(2, {4, 5}, true), HoleAt(3, {0, 5}, false), HoleAt(4, {-5, -7}, false),
             HoleAt(5, {-4, -1}, true), HoleAt(6, {0, -1}, true), HoleAt(7, {4, -1}, true)},
            {Bar(1, {-4, 5}, {4, 5}, 0), Bar(2, {-4, -1}, {4, -1}, 1)});
        ASSERT_NE(Load(board), nullptr);
    }
    int Moves() { return UndoManager::Ins()->CurrentCoutMove(); }
};

TEST_F(MoveRulesTest, SecondTapTable) {
    struct Case {
        const char* what;
        int first, second;
        bool moved;        // the screw left the first hole for the second
        bool stillLifted;  // a screw is lifted afterwards
        int liftedHole;
    };
    const Case cases[] = {
        {"own hole drops the screw", 1, 1, false, false, 0},
        {"covered hole without a hole there drops it", 1, 3, false, false, 0},
        {"occupied hole takes over the selection", 1, 2, false, true, 2},
        {"free hole nobody covers takes the screw", 1, 4, true, false, 0},
    };
    for (const Case& c : cases) {
        if (GamePlay::instance->isClick) GamePlay::instance->ResetScrew();
        int before = Moves();
        Tap(c.first);
        ASSERT_TRUE(GamePlay::instance->isClick) << c.what;
        Tap(c.second);
        Frames(30);
        EXPECT_EQ(Moves(), before + (c.moved ? 1 : 0)) << c.what;
        EXPECT_EQ(FindHole(c.first)->hasScrew, !c.moved) << c.what;
        if (c.moved) EXPECT_TRUE(FindHole(c.second)->hasScrew) << c.what;
        EXPECT_EQ(GamePlay::instance->isClick, c.stillLifted) << c.what;
        if (c.stillLifted) EXPECT_EQ(GamePlay::instance->currentScrew.get(), FindHole(c.liftedHole)->screw.get());
    }
}

TEST_F(MoveRulesTest, AScrewComingBackIntoAPlateHolePinsThePlateAgain) {
    Iron* plate = FindIron(2);
    EXPECT_EQ(HoldingPins(plate), 3);
    Move(6, 4);
    EXPECT_EQ(HoldingPins(plate), 2);
    Move(4, 6);
    EXPECT_EQ(HoldingPins(plate), 3);
    EXPECT_TRUE(plate->GetScrew_Hole(FindHole(6)->screw.get())->hasScrew);
}

TEST_F(MoveRulesTest, ACoveredHoleIsRefusedWhenAnotherPlateHasNoHoleThere) {
    // Hole 3 lies under plate 1 only; with plate 1 gone it opens.
    EXPECT_FALSE(Level::CanMoveInto(FindHole(3)->transform()->position()));
    EXPECT_TRUE(Level::CanMoveInto(FindHole(4)->transform()->position()));
    EXPECT_TRUE(Level::CanMoveInto(FindHole(6)->transform()->position()));
    EXPECT_FALSE(Level::Instance->CheckDefeatCondition());
}

class UndoTest : public MoveRulesTest {};

TEST_F(UndoTest, UndoCountsTable) {
    LevelManager* levels = LevelManager::instance.get();
    EXPECT_FALSE(UndoManager::Ins()->CheckCanUndo());
    UndoManager::Ins()->Undo();  // nothing recorded: nothing happens
    EXPECT_EQ(Moves(), 0);

    // Plate 1 falls on the second move; undo puts it back pinned and restores the count.
    Move(1, 4);
    Move(2, 3, 150);
    EXPECT_EQ(levels->objectLeft, 1);
    EXPECT_TRUE(FindIron(1)->isTrigger);
    UndoManager::Ins()->Undo();
    Frames(2);
    EXPECT_EQ(levels->objectLeft, 2);
    EXPECT_EQ(RangeCheckIron::Instance()->numberIron, 0);
    EXPECT_FALSE(FindIron(1)->isTrigger);
    EXPECT_EQ(HoldingPins(FindIron(1)), 1);
    EXPECT_EQ(FindIron(1)->rb->bodyType(), RigidbodyType2D::Dynamic);  // hangs on hole 2 again
    EXPECT_TRUE(FindHole(2)->hasScrew);

    UndoManager::Ins()->Undo();
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(levels->objectLeft, 2);
    EXPECT_EQ(HoldingPins(FindIron(1)), 2);
}

TEST_F(UndoTest, AStaleFallRecordIsDroppedAfterUndoAndANewMove) {
    LevelManager* levels = LevelManager::instance.get();
    Move(1, 4);
    Move(2, 3, 150);  // move 2: plate 1 falls, recorded under count 2
    EXPECT_EQ(levels->objectLeft, 1);
    UndoManager::Ins()->Undo();  // back to count 1
    UndoManager::Ins()->Undo();  // back to count 0
    EXPECT_EQ(levels->objectLeft, 2);
    Move(6, 4);  // count 1, nothing falls
    Move(4, 6);  // count 2, nothing falls
    Move(6, 4);  // count 3
    UndoManager::Ins()->Undo();  // count 2: no fall happened at 2 in this line of play
    EXPECT_EQ(levels->objectLeft, 2);
    EXPECT_EQ(RangeCheckIron::Instance()->numberIron, 0);
}

TEST_F(UndoTest, FiveUndosPerStepAndALiftedScrewIsDroppedFirst) {
    for (int i = 0; i < 6; ++i) Move(i % 2 == 0 ? 6 : 4, i % 2 == 0 ? 4 : 6, 2);
    EXPECT_EQ(Moves(), 6);
    for (int i = 0; i < 6; ++i) UndoManager::Ins()->Undo();
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(UndoManager::Ins()->CurrentNumberUndo(), 5);
    EXPECT_FALSE(UndoManager::Ins()->CheckCanUndo());

    // In a fresh step: lift a screw, then undo the move that filled its hole.
    Load(MakeBoard({HoleAt(1, {-4, 5}, true), HoleAt(2, {4, 5}, true), HoleAt(4, {-5, -7}, false),
                    HoleAt(5, {-4, -1}, true), HoleAt(6, {0, -1}, true), HoleAt(7, {4, -1}, true)},
                   {Bar(1, {-4, 5}, {4, 5}, 0), Bar(2, {-4, -1}, {4, -1}, 1)}));
    Move(6, 4);
    Tap(4);
    ASSERT_TRUE(GamePlay::instance->isClick);
    UndoManager::Ins()->Undo();
    Frames(30);
    EXPECT_FALSE(GamePlay::instance->isClick);
    EXPECT_FALSE(GamePlay::instance->currentScrew);
    EXPECT_FALSE(FindHole(4)->hasScrew);
    EXPECT_FALSE(FindHole(4)->screw->gameObject()->activeSelf());
    EXPECT_TRUE(FindHole(6)->hasScrew);
}

class BarTest : public MoveRulesTest {};

TEST_F(BarTest, APlateIsCountedOnceAndTheWinWaitsForEveryPlate) {
    RangeCheckIron* bar = RangeCheckIron::Instance();
    auto* collider = FindIron(1)->GetComponent<engine::PolygonCollider2D>();
    // Pretend plate 1 passed with no pins left.
    for (auto& pin : FindIron(1)->screws_holes) pin.hasScrew = false;
    bar->OnTriggerEnter2D(collider);
    bar->OnTriggerEnter2D(collider);
    EXPECT_EQ(bar->numberIron, 1);
    EXPECT_EQ(LevelManager::instance->objectLeft, 1);
    EXPECT_FALSE(bar->IsWin());
    // Something that is not a plate passes uncounted.
    bar->OnTriggerEnter2D(FindHole(1)->collider.get());
    EXPECT_EQ(bar->numberIron, 1);
}

TEST_F(BarTest, ClearingTheBoardWinsTheStep) {
    Move(1, 4);
    Move(2, 3, 150);
    Move(5, 1);
    Move(6, 2);
    Move(7, 5, 100);
    EXPECT_EQ(LevelManager::instance->objectLeft, 0);
    EXPECT_TRUE(LevelManager::instance->isVictory);
}

// A long plate that hangs through the bar on its last pin is counted there, before it falls.
class HangingThroughTheBarTest : public BoardFixture {
protected:
    // Plate 1 spans holes 1 and 2 and reaches 9 units below hole 1, where the bar lies.
    Iron* LoadLongPlate(engine::Vector2 pin, engine::Vector2 other) {
        engine::Vector2 far = other + (other - pin).normalized() * (8.0f - engine::Vector2::Distance(pin, other));
        BoardData board = MakeBoard({HoleAt(1, pin, true), HoleAt(2, other, true), HoleAt(3, {-6, 8}, false),
                                     HoleAt(4, {6, 8}, false)},
                                    {Bar(1, pin, far, 0)});
        board.bar.position = {0, pin.y - 8.6f};
        if (!Load(board)) return nullptr;
        return FindIron(1);
    }
    bool CountedWithoutWin() {
        return RangeCheckIron::Instance()->numberIron == 1 && LevelManager::instance->objectLeft == 0 &&
               !LevelManager::instance->isVictory;
    }
};

TEST_F(HangingThroughTheBarTest, APlateHangingAcrossTheBarWinsOnceItsLastPinGoes) {
    Iron* plate = LoadLongPlate({0, 4}, {0, 0});  // hangs straight down, at rest across the bar
    ASSERT_NE(plate, nullptr);
    Move(2, 3, 60);
    ASSERT_TRUE(CountedWithoutWin());
    Move(1, 4, 120);
    EXPECT_TRUE(LevelManager::instance->isVictory);
}

TEST_F(HangingThroughTheBarTest, APlateSwingingThroughTheBarWinsAsItEntersAgainWhenFreedOutsideIt) {
    Iron* plate = LoadLongPlate({-3, 1}, {3, 1});  // swings down from level, through the bar and up
    ASSERT_NE(plate, nullptr);
    Move(2, 3, 1);
    for (int i = 0; i < 300 && RangeCheckIron::Instance()->numberIron == 0; ++i) Frames(1);
    ASSERT_TRUE(CountedWithoutWin());
    // Freed high on its swing, clear of the bar, it falls through the bar again.
    for (int i = 0; i < 300 && plate->transform()->position().y < -2.3f; ++i) Frames(1);
    ASSERT_GE(plate->transform()->position().y, -2.3f);
    Move(1, 4, 0);
    for (int i = 0; i < 200 && !LevelManager::instance->isVictory; ++i) Frames(1);
    EXPECT_TRUE(LevelManager::instance->isVictory);
    // The step is won as the plate reaches the bar again, not only once it has left it.
    float barBottom = RangeCheckIron::Instance()->transform()->position().y - 0.5f;
    EXPECT_GT(plate->transform()->position().y, barBottom);
}

class IceScrewTest : public BoardFixture {};

TEST_F(IceScrewTest, CracksOncePerPlateThatHangsAndAtMostTwice) {
    // Hole 1 (ice) pins plate 1 only; hole 2 (ice) pins plates 1 and 2.
    BoardData board = MakeBoard({HoleAt(1, {-4, 4}, true, true), HoleAt(2, {0, 4}, true, true), HoleAt(3, {4, 4}, true),
                                 HoleAt(4, {0, 0}, true), HoleAt(5, {-6, -7}, false), HoleAt(6, {6, -7}, false)},
                                {Bar(1, {-4, 4}, {0, 4}, 0), Bar(2, {0, 4}, {4, 4}, 1), Bar(3, {0, 0}, {4, 4}, 2)});
    ASSERT_NE(Load(board), nullptr);
    auto* single = dynamic_cast<IceScrew*>(FindHole(1)->screw.get());
    auto* shared = dynamic_cast<IceScrew*>(FindHole(2)->screw.get());
    ASSERT_TRUE(single && shared);
    EXPECT_EQ(single->UnlockNumber, 1);
    EXPECT_EQ(shared->UnlockNumber, 2);
    EXPECT_FALSE(shared->CanPullUp());
    Tap(2);
    EXPECT_FALSE(GamePlay::instance->isClick);  // frozen: nothing lifts

    // Plate 2 hangs on hole 2 once hole 3 leaves: one crack, however long it hangs.
    Move(3, 5, 60);
    EXPECT_EQ(shared->CountIronThrow(), 1);
    EXPECT_FALSE(shared->CanPullUp());
    // The remove-a-screw booster on a frozen screw cracks it once and leaves it in place.
    GamePlay::instance->isDeleteScrew = true;
    Tap(2);
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_TRUE(shared->CanPullUp());
    EXPECT_TRUE(FindHole(2)->hasScrew);
    EXPECT_FALSE(shared->imgIconIce->gameObject()->activeSelf());
}

TEST_F(IceScrewTest, AnIceScrewReusedFromThePoolStartsTheNextBoardWithFreshIce) {
    BoardData board = MakeBoard({HoleAt(1, {-4, 4}, true, true), HoleAt(2, {4, 4}, true), HoleAt(3, {-6, -7}, false)},
                                {Bar(1, {-4, 4}, {4, 4}, 0)});
    ASSERT_NE(Load(board), nullptr);
    Move(2, 3, 30);
    auto* ice = dynamic_cast<IceScrew*>(FindHole(1)->screw.get());
    ASSERT_TRUE(ice && ice->CanPullUp());
    // Take every waiting ice screw, so the next board gets the one this board gives back.
    while (SimplePool::GetPool(PoolType::IceScrew)->Count() >
           static_cast<int>(SimplePool::GetPool(PoolType::IceScrew)->Active().size()))
        SimplePool::Spawn<IceScrew>(PoolType::IceScrew);
    // The next board lies out of reach of the plate still hanging on the old one until the frame ends.
    LevelManager::boardOverride =
        LevelPrefab::Make(MakeBoard({HoleAt(1, {4, -6}, true, true), HoleAt(2, {-2, -6}, true)}, {Bar(1, {4, -6}, {-2, -6}, 0)}));
    LevelManager::instance->LoadLevel();
    Frames(2);
    auto* again = dynamic_cast<IceScrew*>(FindHole(1)->screw.get());
    ASSERT_EQ(again, ice);
    EXPECT_FALSE(again->CanPullUp());
    EXPECT_EQ(again->CountIronThrow(), 0);
    EXPECT_EQ(again->UnlockNumber, 1);
    EXPECT_TRUE(again->imgIconIce->gameObject()->activeSelf());
    EXPECT_TRUE(again->imgIconIce2->gameObject()->activeSelf());
}

TEST_F(IceScrewTest, AnUnlockedIceScrewStaysUnlockedWhenItsHoleShowsItAgain) {
    // Hole 1 (ice) and hole 2 pin plate 1; holes 3, 4 and 5 are free.
    BoardData board = MakeBoard({HoleAt(1, {-4, 4}, true, true), HoleAt(2, {4, 4}, true), HoleAt(3, {-6, -7}, false),
                                 HoleAt(4, {6, -7}, false), HoleAt(5, {0, -7}, false)},
                                {Bar(1, {-4, 4}, {4, 4}, 0)});
    ASSERT_NE(Load(board), nullptr);
    auto* ice = dynamic_cast<IceScrew*>(FindHole(1)->screw.get());
    ASSERT_NE(ice, nullptr);
    Move(2, 3, 30);  // plate 1 hangs on the ice screw: its one crack
    ASSERT_TRUE(ice->CanPullUp());
    auto expectPlainAndLiftable = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(ice->gameObject()->activeSelf());
        EXPECT_TRUE(ice->CanPullUp());
        EXPECT_FALSE(ice->imgIconIce->gameObject()->activeSelf());
        EXPECT_FALSE(ice->imgIconIce2->gameObject()->activeSelf());
        Tap(1);
        EXPECT_TRUE(GamePlay::instance->isClick);
        EXPECT_EQ(GamePlay::instance->currentScrew.get(), ice);
        Tap(1);  // put it down again
        Frames(30);
    };
    // Undo of the ice screw's own move shows it in its hole again.
    Move(1, 4, 30);
    UndoManager::Ins()->Undo();
    Frames(30);
    expectPlainAndLiftable("after an undo of its move");
    // A screw moved into the emptied ice hole shows the hole's own, unlocked screw.
    Move(1, 4, 30);
    Move(4, 1, 30);
    EXPECT_TRUE(FindHole(1)->hasScrew);
    expectPlainAndLiftable("after a screw moved into its empty hole");
}

TEST_F(IceScrewTest, ALockedIceScrewNeedsItsOwnCracksOnceTheKeyArrives) {
    // Hole 3 is locked and ice; it pins plate 2 with hole 6. Plate 1 falls through the key.
    BoardData board = MakeBoard({HoleAt(1, {-3, 6}, true), HoleAt(2, {3, 6}, true), HoleAt(3, {5, -2}, true, true),
                                 HoleAt(4, {-6, -7}, false), HoleAt(5, {6, -7}, false), HoleAt(6, {-5, -2}, true),
                                 HoleAt(7, {0, -7}, false)},
                                {Bar(1, {-3, 6}, {3, 6}, 0), Bar(2, {-5, -2}, {5, -2}, 1)});
    board.holes[2].hasLock = true;
    board.keys.push_back({1, {0, 2}, 3});
    ASSERT_NE(Load(board), nullptr);
    Hole* locked = FindHole(3);
    auto* ice = dynamic_cast<IceScrew*>(locked->screw.get());
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->UnlockNumber, 1);
    Move(1, 4, 20);
    Move(2, 5, 150);  // the key flies and opens hole 3
    ASSERT_FALSE(locked->hasLock);
    ASSERT_TRUE(ice->gameObject()->activeSelf());
    EXPECT_EQ(ice->UnlockNumber, 1);
    EXPECT_FALSE(ice->CanPullUp());
    EXPECT_TRUE(ice->imgIconIce->gameObject()->activeSelf());
    Move(6, 7, 60);  // plate 2 hangs on the ice screw: the one crack it needs
    EXPECT_EQ(ice->CountIronThrow(), 1);
    EXPECT_TRUE(ice->CanPullUp());
    Tap(3);
    EXPECT_TRUE(GamePlay::instance->isClick);
}

TEST_F(SetUpTest, EveryCoveringPlateNeedsAHoleOfItsOwn) {
    // Plates 1 and 2 cross over the empty hole 5; neither has a hole there.
    BoardData board = MakeBoard({HoleAt(1, {-4, 0}, true), HoleAt(2, {4, 0}, true), HoleAt(3, {0, -4}, true),
                                 HoleAt(4, {0, 4}, true), HoleAt(5, {0, 0}, false)},
                                {Bar(1, {-4, 0}, {4, 0}, 0), Bar(2, {0, -4}, {0, 4}, 1)});
    Level* level = Load(board);
    ASSERT_NE(level, nullptr);
    engine::Vector2 target = FindHole(5)->transform()->position();
    EXPECT_FALSE(Level::CanMoveInto(target));
    // Two hole sprites of plate 1 over the target match the count of covering plates, yet plate 2
    // still has none there: the move stays refused.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* copy = engine::Instantiate(*level->holeInIron->gameObject());
        copy->SetActive(true);
        copy->transform()->SetPosition({target.x, target.y, 0});
        copy->transform()->SetParent(FindIron(1)->transform(), true);
    }
    Frames(1);
    EXPECT_FALSE(Level::CanMoveInto(target));
    EXPECT_TRUE(level->CheckDefeatCondition());
    Tap(1);
    Tap(5);
    EXPECT_FALSE(FindHole(5)->hasScrew);
}
