/*
 * Plays a bomb on a real board and checks its status, label, sounds and effect on screws and
 * plates. A test loads the board with one bomb, waits for the drop-in to end, and then advances
 * frames or makes moves. The bomb and the test meet in the fake screen: its blocked flag holds the
 * count, the blast sets it, and the lose popup is counted there. Timer bombs lose seconds and move
 * bombs lose moves, while undo and revive bring either back into play. Sounds are counted from the
 * last clearing of the recorder, so where that call stands matters.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IFormGame.h"
#include "board/Iron.h"
#include "board/ItemBoomController.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMesh.h"

namespace {

// A game screen that holds the gate and counts the bomb lose popups.
class BombScreen : public engine::Component, public IFormGame {
public:
    bool blocked = false;
    int bombPopups = 0;
    engine::GameObject* lastBomb = nullptr;
    void Awake() override { IFormGame::Register(this); }
    void OnDestroy() override { IFormGame::Unregister(this); }
    bool IsBlockPlay() const override { return blocked; }
    void SetBlockPlay(bool value) override { blocked = value; }
    void PauseGame() override {}
    void OpenPopupWin() override {}
    void OpenPopupWinEasy() override {}
    void OpenPopupLose() override {}
    // The popup is only recorded, never shown, so a test can check both how often the step was
    // lost and which bomb caused it.
    void OpenPopupLoseByBomb(engine::GameObject* bomb) override {
        ++bombPopups;
        lastBomb = bomb;
    }
    void SetupTicketStatus() override {}
    void CheckRemainSkipAdsTime() override {}
    void OpenExtraHoleOffer(bool) override {}
    void RemoveScrew() override {}
    int GetTimePlayHard() override { return 0; }
};

// Compares the three colour channels with a tolerance of 0.001 and leaves alpha out.
bool SameColor(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

const engine::Color YELLOW(1, 235.0f / 255, 4.0f / 255, 1);
const engine::Color RED(1, 0, 0, 1);
const engine::Color GREEN(0, 1, 0, 1);

}  // namespace

class BombTest : public BoardFixture {
protected:
    // A bar between two screws, two free holes below, and one bomb.
    Level* LoadWith(BoardBombData bomb, std::vector<BoardIronData> extra = {}, std::vector<BoardHoleData> holes = {}) {
        // Holes 3 and 4 start empty so that moves have somewhere to go. Extra holes and plates are
        // appended, so the ids 1 to 4 and plate 1 are taken.
        std::vector<BoardHoleData> all = {HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false),
                                          HoleAt(4, {-6, -6}, false)};
        all.insert(all.end(), holes.begin(), holes.end());
        std::vector<BoardIronData> irons = {Bar(1, {-3, 4}, {3, 4}, 0)};
        irons.insert(irons.end(), extra.begin(), extra.end());
        BoardData board = MakeBoard(all, irons);
        board.bombs = {bomb};
        Level* level = Load(board);
        // The screen is made after the board is loaded, so a test can rely on it only once this
        // helper has returned.
        screen = engine::GameObject::Create("Screen")->AddComponent<BombScreen>();
        // Drops the sounds made while loading, so that later counts start from zero.
        engine::AudioRecorder::Clear();
        return level;
    }
    ItemBoomController* Bomb() const { return engine::FindObjectOfType<ItemBoomController>(true); }
    // Assumes 60 frames a second and rounds to the nearest frame: 0.5 gives 30 frames and 10.6
    // gives 636.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Until the drop-in has ended.
    void UntilReady() {
        // Gives up after 180 frames, three seconds, so a bomb that never lands fails the check
        // below instead of hanging the run. That check ends this helper, not the test that called
        // it.
        for (int i = 0; i < 180 && Bomb()->Status() != BoomStatus::Ready; ++i) Frames(1);
        ASSERT_EQ(Bomb()->Status(), BoomStatus::Ready);
    }
    std::string Text() const { return Bomb()->txtTimeCowDow->text; }

    BombScreen* screen = nullptr;
};

TEST_F(BombTest, TimerBombCountsDownWarnsFromTenAndExplodes) {
    BoardBombData data;
    data.position = {5, -4};
    data.maxTimeAlive = 12;
    LoadWith(data);
    ItemBoomController* bomb = Bomb();
    EXPECT_EQ(bomb->Status(), BoomStatus::Loading);
    UntilReady();
    // Cleared again after the drop-in, because the exact clock and warning counts below must cover
    // the countdown alone.
    engine::AudioRecorder::Clear();
    EXPECT_EQ(Text(), "12");
    EXPECT_TRUE(SameColor(bomb->txtTimeCowDow->color, engine::Color::white()));
    // The label shows whole seconds rounded down: 12 less 0.5 is 11.5 and reads 11, and one more
    // second leaves 10.5, which reads 10 and starts the warning.
    Seconds(0.5f);
    EXPECT_EQ(Text(), "11");
    EXPECT_FALSE(bomb->IsWaring());
    EXPECT_FALSE(bomb->animator->activeSelf());
    Seconds(1);  // the tick into 10
    EXPECT_EQ(Text(), "10");
    EXPECT_TRUE(bomb->IsWaring());
    EXPECT_TRUE(SameColor(bomb->txtTimeCowDow->color, YELLOW));
    EXPECT_TRUE(bomb->animator->activeSelf());
    // A popup holds the count.
    screen->blocked = true;
    Seconds(3);
    EXPECT_EQ(Text(), "10");
    screen->blocked = false;
    // About 10.5 seconds were left when the popup closed, so 10.6 takes the count just past zero.
    Seconds(10.6f);
    EXPECT_EQ(bomb->Status(), BoomStatus::Explosion);
    EXPECT_EQ(Text(), "00");
    EXPECT_TRUE(screen->blocked);
    // The clock ticked into 11, the warning beeped from 10 down to 0.
    EXPECT_EQ(engine::AudioRecorder::CountHeard("clock"), 1);
    // Ten down to zero, both included, makes 11 beeps.
    EXPECT_EQ(engine::AudioRecorder::CountHeard("warning"), 11);
    EXPECT_EQ(engine::AudioRecorder::CountHeard("explosion"), 1);
    // The blast and the popup are separate events; the popup follows after a pause that the next
    // 3.2 seconds cover.
    EXPECT_EQ(screen->bombPopups, 0);
    Seconds(3.2f);
    EXPECT_EQ(screen->bombPopups, 1);
    EXPECT_EQ(screen->lastBomb, bomb->gameObject());
}

// The count starts at 9, already below the point where the warning state switches on, so the
// colour stays white and IsWaring stays false although the beep is still heard.
TEST_F(BombTest, TimerBombStartedAtTenNeverWarnsAndALongFrameKeepsTheTicks) {
    BoardBombData data;
    data.position = {5, -4};
    data.maxTimeAlive = 9;
    LoadWith(data);
    UntilReady();
    engine::AudioRecorder::Clear();
    Seconds(0.5f);
    EXPECT_EQ(engine::AudioRecorder::CountHeard("clock"), 1);
    EXPECT_EQ(engine::AudioRecorder::CountHeard("warning"), 1);
    // The count stands at 8.5 here, so a step of 2.5 leaves 6 and the label jumps from 08 to 06.
    engine::Application::Step(2.5f);  // one long frame skips two whole seconds
    EXPECT_EQ(Text(), "06");
    // Taken after the long frame, so the test does not fix how many beeps that frame makes, only
    // that the next half second adds exactly one.
    int warnings = engine::AudioRecorder::CountHeard("warning");
    Seconds(0.5f);
    // Mended: the ticks go on after the long frame.
    EXPECT_EQ(engine::AudioRecorder::CountHeard("warning"), warnings + 1);
    EXPECT_FALSE(Bomb()->IsWaring());
    EXPECT_TRUE(SameColor(Bomb()->txtTimeCowDow->color, engine::Color::white()));
}

TEST_F(BombTest, BlastFreesScrewsAndPlatesInItsRadiusAndUnpinsPlatesBeyond) {
    BoardBombData data;
    data.position = {-3, 1.6f};
    data.maxTimeAlive = 1;
    data.explosionRadius = 2;
    // Plate 2 (on a layer the blast does not reach) shares the screw of hole 1 with plate 1.
    BoardIronData other = Bar(2, {-3, 4}, {-3, 8}, 1, "Iron2");
    LoadWith(data, {other}, {HoleAt(5, {-3, 8}, true)});
    // Has to be set before the one-second count runs out. Leaving Iron2 out of the mask means
    // plate 2 can change only through the screw it loses.
    Bomb()->targetLayer = engine::LayerMask::GetMask("Screw", "Iron1");
    UntilReady();
    Seconds(1.2f);
    ASSERT_EQ(Bomb()->Status(), BoomStatus::Explosion);
    Frames(3);
    EXPECT_FALSE(FindHole(1)->hasScrew);
    EXPECT_FALSE(FindHole(1)->screw->gameObject()->activeSelf());
    // Hole 2 at (3, 4) is about 6.5 units from the bomb, against a radius of 2.
    EXPECT_TRUE(FindHole(2)->hasScrew);  // beyond the radius
    // Plate 1 is freed outright although hole 2 still has its screw, whereas plate 2, which is not
    // hit itself, goes from two screws to one and merely swings.
    EXPECT_TRUE(FindIron(1)->isFree);
    EXPECT_EQ(FindIron(1)->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
    // Mended: plate 2 no longer hangs on the screw that is gone; it swings on hole 5.
    EXPECT_EQ(FindIron(2)->HoleHasScrew(), 1);
    EXPECT_EQ(FindIron(2)->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(FindIron(2)->isFree);
}

// A timeDeath of 0 is a legal value. The bomb still reaches Explosion and blocks the board, but
// the screw and plate stay as they were, so losing the step must not depend on the blast having
// hit something.
TEST_F(BombTest, ABlastOfNoTimeFreesNothingButStillLosesTheStep) {
    BoardBombData data;
    data.position = {-3, 1.6f};
    data.maxTimeAlive = 1;
    data.timeDeath = 0;
    LoadWith(data);
    UntilReady();
    Seconds(1.2f);
    ASSERT_EQ(Bomb()->Status(), BoomStatus::Explosion);
    EXPECT_TRUE(screen->blocked);
    EXPECT_EQ(Text(), "00");
    Frames(3);
    EXPECT_TRUE(FindHole(1)->hasScrew);
    EXPECT_FALSE(FindIron(1)->isFree);
    // Mended: the step is lost after the pause instead of the board staying blocked.
    Seconds(3.1f);
    EXPECT_EQ(screen->bombPopups, 1);
}

TEST_F(BombTest, MoveBombCountsMovesAndUndosWithItsLabels) {
    BoardBombData data;
    data.position = {5, -4};
    // With type 1 the maxTimeAlive of 7 is a number of moves, not seconds.
    data.bombType = 1;
    data.maxTimeAlive = 7;
    LoadWith(data);
    UntilReady();
    Frames(3);
    ItemBoomController* bomb = Bomb();
    EXPECT_EQ(Text(), "07");
    Move(2, 3);  // hole 2's screw into hole 3: the bar swings on hole 1
    EXPECT_EQ(Text(), "06");
    EXPECT_TRUE(SameColor(bomb->txtTimeCowDow->color, engine::Color::white()));
    EXPECT_EQ(bomb->lblDmg->text, "-1");
    // Putting the screw back is a move like any other, so the count falls from 6 to 5, and at 5
    // the label turns red and the warning animation shows.
    Move(3, 2);
    EXPECT_EQ(Text(), "05");
    EXPECT_TRUE(SameColor(bomb->txtTimeCowDow->color, RED));
    EXPECT_TRUE(bomb->animator->activeSelf());
    EXPECT_EQ(bomb->lblDmg->text, "-1");
    EXPECT_TRUE(SameColor(bomb->lblDmg->color, RED));
    // Undo returns one move, 5 to 6, and must also take back the red and the animation, since 6 is
    // above the warning point.
    UndoManager::Ins()->Undo();
    Frames(2);
    EXPECT_EQ(Text(), "06");
    EXPECT_TRUE(SameColor(bomb->txtTimeCowDow->color, engine::Color::white()));
    EXPECT_FALSE(bomb->animator->activeSelf());
    EXPECT_EQ(bomb->lblDmg->text, "+1");
    EXPECT_TRUE(SameColor(bomb->lblDmg->color, GREEN));
    // A move bomb does not count seconds.
    Seconds(3);
    EXPECT_EQ(Text(), "06");
}

TEST_F(BombTest, ASwingingPlateKnocksTheBombOffAndUndoPutsItBack) {
    BoardBombData data;
    // The bomb sits about 5.7 units from hole 1, the pivot, and the bar's two screws are 6 apart,
    // so the swinging bar reaches it.
    data.position = {1, 0};
    data.maxTimeAlive = 40;
    LoadWith(data);
    UntilReady();
    ItemBoomController* bomb = Bomb();
    engine::Vector3 seat = bomb->transform()->position();
    Seconds(2);
    EXPECT_EQ(Text(), "38");
    Move(2, 3, 90);  // the bar swings down on hole 1 through the bomb
    ASSERT_EQ(bomb->Status(), BoomStatus::Dow);
    Seconds(2.2f);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    // Read after the fall. The undo restores the seat, but the count must stay within 0.1 of this
    // value, so the seconds already spent are not refunded.
    float countAtKnock = bomb->TimeRunning();
    UndoManager::Ins()->Undo();
    Frames(2);
    EXPECT_EQ(bomb->Status(), BoomStatus::Ready);
    EXPECT_TRUE(bomb->gameObject()->activeSelf());
    EXPECT_NEAR(bomb->transform()->position().x, seat.x, 1e-3f);
    EXPECT_NEAR(bomb->transform()->position().y, seat.y, 1e-3f);
    EXPECT_NEAR(bomb->TimeRunning(), countAtKnock, 0.1f);
    // The collider must be solid again, or a plate could pass through the restored bomb without
    // knocking it.
    EXPECT_FALSE(bomb->collider2->isTrigger());
}

// The revive's restore ignores the five-undo limit: the player paid for it.
TEST_F(BombTest, ReviveAfterFiveUndosRestoresAndGivesThirtySeconds) {
    BoardBombData data;
    data.position = {5, -4};
    data.maxTimeAlive = 20;
    LoadWith(data);
    UntilReady();
    // Five pairs of move and undo use up the ordinary allowance, which the next check confirms.
    for (int i = 0; i < 5; ++i) {
        Move(2, 3);
        UndoManager::Ins()->Undo();
        Frames(2);
    }
    EXPECT_FALSE(UndoManager::Ins()->CheckCanUndo());
    Seconds(21);
    ASSERT_EQ(Bomb()->Status(), BoomStatus::Explosion);
    Seconds(3.2f);
    ASSERT_EQ(screen->bombPopups, 1);
    int moves = UndoManager::Ins()->CurrentCoutMove();
    UndoManager::Ins()->UndoForRevive();
    EXPECT_EQ(UndoManager::Ins()->CurrentCoutMove(), moves - 1);
    // The blast left the board blocked, and a blocked board holds the count, so the flag is
    // cleared before the revived bomb is expected to tick.
    screen->blocked = false;
    Bomb()->Revive(30);
    EXPECT_EQ(Bomb()->Status(), BoomStatus::Ready);
    EXPECT_TRUE(Bomb()->gameObject()->activeSelf());
    EXPECT_EQ(Text(), "30");
    Seconds(1.5f);
    EXPECT_EQ(Text(), "28");
}

TEST_F(BombTest, MoveBombReviveAddsFiveMovesFromTheRevivedCount) {
    BoardBombData data;
    data.position = {5, -4};
    data.bombType = 1;
    data.maxTimeAlive = 2;
    LoadWith(data);
    UntilReady();
    Frames(3);
    Move(2, 3);
    Move(3, 2);
    ASSERT_EQ(Bomb()->Status(), BoomStatus::Explosion);
    Seconds(3.2f);
    UndoManager::Ins()->UndoForRevive();  // takes back the blast's move: the count is 2 again
    Bomb()->Revive(5);
    // The count becomes the five that were passed in, not five on top of what the undo gave back.
    EXPECT_EQ(Text(), "05");
}

// Two digits is a minimum width: 5 gains a leading zero, while 120 keeps its three digits.
TEST(BombTextTest, CountsShowTwoDigitsAtLeast) {
    EXPECT_EQ(ItemBoomController::CountText(5), "05");
    EXPECT_EQ(ItemBoomController::CountText(0), "00");
    EXPECT_EQ(ItemBoomController::CountText(42), "42");
    EXPECT_EQ(ItemBoomController::CountText(120), "120");
}
