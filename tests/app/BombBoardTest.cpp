/*
 * Plays boards in the running game scene to check how a bomb loss is revived, how the hammer's
 * blast moves a plate and how the first bomb level warns the player. Two tests hand Play a small
 * board built here, so the hole ids, plate positions and fuse they rely on are fixed, while the
 * third plays level index 11. The checks lean on how much simulated time has passed, so the waits
 * and their order are part of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BoosterFixture.h"
#include "board/BoosterHammerManager.h"
#include "board/Iron.h"
#include "board/ItemBoomController.h"
#include "board/Level.h"
#include "board/UndoManager.h"
#include "board/IBombWarningPopup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Seam.h"
#include "screens/popup/PopupWarningBomb.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMesh.h"

namespace {

// Makes a plate with round ends between two world points. The outline is in the plate's own frame,
// lying along x, while position and rotation place it: (-3, -4) to (3, -4) gives centre (0, -4),
// rotation 0 and half 3, so with radius 1.1 the shape reaches 4.1 to either side.
BoardIronData Bar(int id, engine::Vector2 a, engine::Vector2 b, int layer) {
    BoardIronData iron;
    iron.id = id;
    iron.position = (a + b) * 0.5f;
    iron.rotation = std::atan2(b.y - a.y, b.x - a.x) * engine::Mathf::Rad2Deg;
    iron.layer = layer;
    iron.physicsLayer = "Iron" + std::to_string(layer % 9 + 1);
    const float half = engine::Vector2::Distance(a, b) / 2, r = 1.1f;
    for (int i = 0; i <= 8; ++i) {
        const float t = -engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({half + r * std::cos(t), r * std::sin(t)});
    }
    // Starts at the top, where the first arc ended, so the points go once round the plate
    // counter-clockwise.
    for (int i = 0; i <= 8; ++i) {
        const float t = engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({-half + r * std::cos(t), r * std::sin(t)});
    }
    return iron;
}

BoardHoleData HoleAt(int id, engine::Vector2 p, bool screw) {
    BoardHoleData hole;
    hole.id = id;
    hole.position = p;
    hole.hasScrew = screw;
    return hole;
}

// Two bars that stay pinned while the test moves a screw back and forth, and a timer bomb.
BoardData TimerBombBoard() {
    BoardData board;
    board.name = "bomb_fixture.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    // Hole 5 holds a screw that pins no plate and hole 6 is empty, so a screw can go between them
    // without letting a bar loose.
    board.holes = {HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {-3, -4}, true),
                   HoleAt(4, {3, -4}, true), HoleAt(5, {6, 8}, true), HoleAt(6, {-6, 8}, false)};
    board.irons = {Bar(1, {-3, 4}, {3, 4}, 0), Bar(2, {-3, -4}, {3, -4}, 1)};
    board.numberIron = 2;
    BoardBombData bomb;
    bomb.position = {-6, -8};
    bomb.maxTimeAlive = 12;
    board.bombs = {bomb};
    return board;
}

}  // namespace

class BombBoardTest : public BoosterFixture {};

// Mended: after the five undos of the step, the paid revive still takes back the blast and re-arms the
// bomb with 30 s.
TEST_F(BombBoardTest, ABombLossIsRevivedAfterFiveUndosThroughTheLosePopup) {
    const BoardData board = TimerBombBoard();
    Play(1, false, 20, 20, &board);
    auto* bomb = engine::FindObjectOfType<ItemBoomController>(true);
    ASSERT_NE(bomb, nullptr);
    harness.Advance(1.2f, DT);
    ASSERT_EQ(bomb->Status(), BoomStatus::Ready);
    // Each round moves the screw from hole 5 to 6 and takes it back, so the next round starts from
    // the same board. The advances add up to 1.2 + 5 x 0.7 = 4.7 s, well inside the bomb's 12 s.
    for (int i = 0; i < 5; ++i) {
        TapHole(5);
        TapHole(6);
        harness.Advance(0.5f, DT);
        UndoManager::Ins()->Undo();
        harness.Advance(0.2f, DT);
    }
    ASSERT_FALSE(UndoManager::Ins()->CheckCanUndo()) << "the step's five undos are spent";
    for (int i = 0; i < 200 && !Shown("PopupLoseByBomb"); ++i) harness.Advance(0.1f, DT);
    ASSERT_TRUE(Shown("PopupLoseByBomb"));
    EXPECT_EQ(bomb->Status(), BoomStatus::Explosion);
    Settle();
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
    harness.Frames(1, DT);
    Settle();
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_TRUE(Active(harness.Find(BOOSTER + "Picture/TimerBomb")));
    ASSERT_TRUE(Pay(Offered().count("SilverTicketClaimBtn") ? "SilverTicketClaimBtn" : "TicketClaimBtn"));
    EXPECT_FALSE(Shown("PopupLoseByBomb"));
    EXPECT_EQ(bomb->Status(), BoomStatus::Ready);
    EXPECT_TRUE(bomb->gameObject()->activeSelf());
    // The revive gives 30 s, so more than 28 are left after the waits; the board's own 12 s could
    // not pass this check.
    EXPECT_GT(bomb->TimeRunning(), 28);
    EXPECT_FALSE(Form().isBlockPlay);
}

// The Hammer button, paid, flies the board's hammer in and its blast swings the hanging plate.
TEST_F(BombBoardTest, TheHammerBoughtOnTheHudBlastsTheHangingPlate) {
    BoardData board = TimerBombBoard();
    board.bombs.clear();
    Play(1, false, 20, 20, &board);
    TapHole(2);
    TapHole(6);
    // Hole 2 has lost its screw, so plate 1 swings down on hole 1. The wait lets it come nearly to
    // rest, or the speed measured later could be left over from the fall.
    harness.Advance(8.0f, DT);
    Iron* plate = nullptr;
    for (auto& iron : Level::Instance->irons)
        if (iron && iron->id == 1) plate = iron.get();
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->rb->bodyType(), engine::RigidbodyType2D::Dynamic) << "it hangs on hole 1";
    ASSERT_LT(std::abs(plate->rb->angularVelocity()), 5.0f);
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/Boosters/HammerSlot/Hammer"));
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn", 0.1f));
    EXPECT_EQ(Save().silverTicket, 19);
    harness.Advance(1.7f, DT);
    EXPECT_LT(std::abs(plate->rb->angularVelocity()), 5.0f) << "the hammer is still on its way";
    // The peak is taken over 1.5 s in steps of 0.1 s, since a single reading could fall where the
    // swing turns and its speed is near zero.
    float strongest = 0;
    for (int i = 0; i < 15; ++i) {
        harness.Advance(0.1f, DT);
        strongest = std::max(strongest, std::abs(plate->rb->angularVelocity()));
    }
    EXPECT_GT(strongest, 20.0f) << "the blast swings it";
    EXPECT_TRUE(BoosterHammerManager::Intance);
}

// The first bomb level: the board stops, the warning tells its story and shows its close button last;
// closing it gives the board back with the countdown running. A second showing closes at once.
TEST_F(BombBoardTest, TheFirstBombLevelWarnsOnceAndGivesTheBoardBack) {
    Play(11, false);
    ASSERT_EQ(Level::Instance->boardName, "step1_12_bomb_timer.json");
    if (auto* panel = harness.Find("GameCanvas/Popups/PopupBoosterUI"); panel && panel->activeInHierarchy())
        harness.Advance(12.0f, DT);  // the start-booster panel closes by itself
    PopupWarningBomb* story = nullptr;
    for (int i = 0; i < 40 && !story; ++i) {
        harness.Advance(0.1f, DT);
        story = engine::FindObjectOfType<PopupWarningBomb>();
    }
    ASSERT_NE(story, nullptr) << "the warning opened";
    EXPECT_TRUE(Form().isBlockPlay);
    EXPECT_FALSE(Form().countTween.IsPlaying());
    EXPECT_FALSE(story->btnClose->activeSelf());
    // The two waits bracket the button: still hidden 4.5 s after the popup was found, shown by 5.5
    // s.
    harness.Advance(4.5f, DT);
    EXPECT_FALSE(story->btnClose->activeSelf());
    harness.Advance(1.0f, DT);
    ASSERT_TRUE(story->btnClose->activeSelf());
    EXPECT_FALSE(Save().canShowTutBomb);
    ASSERT_TRUE(harness.Click(story->btnClose->GetComponent<engine::Button>()));
    harness.Advance(0.6f, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    // Shown again, it closes at once and lets the board go.
    Form().isBlockPlay = true;
    // The block was set by hand just before, so finding it cleared below shows that this second
    // showing released the board.
    ASSERT_TRUE(Seam<IBombWarningPopup>::Get()->ShowBombWarning());
    harness.Advance(0.6f, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_EQ(engine::FindObjectOfType<PopupWarningBomb>(), nullptr);
}
