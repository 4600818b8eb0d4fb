#include <gtest/gtest.h>

#include "BoosterFixture.h"
#include "board/WarningNoMoveControl.h"
#include "engine/ui/RectTransform.h"

namespace {

BoardHoleData HoleAt(int id, engine::Vector2 p, bool screw, bool lock = false) {
    BoardHoleData hole;
    hole.id = id;
    hole.position = p;
    hole.hasScrew = screw;
    hole.hasLock = lock;
    return hole;
}

BoardIronData Slab(int id, engine::Vector2 centre, float halfWidth) {
    BoardIronData plate;
    plate.id = id;
    plate.position = centre;
    plate.outline = {{-halfWidth, -1}, {halfWidth, -1}, {halfWidth, 1}, {-halfWidth, 1}};
    return plate;
}

// One plate on two screws over a free hole it covers; optionally a free hole off the plate, open or
// locked.
enum class Spare { None, Open, Locked };
BoardData CoveredBoard(Spare spare) {
    BoardData board;
    board.name = "no_move_warning_fixture.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    board.holes = {HoleAt(1, {-3, 0}, true), HoleAt(2, {3, 0}, true), HoleAt(3, {0, 0}, false)};
    if (spare != Spare::None) board.holes.push_back(HoleAt(4, {-5, -6}, false, spare == Spare::Locked));
    board.irons = {Slab(1, {0, 0}, 4.5f)};
    board.numberIron = 1;
    return board;
}

// The no-move warning on the game screen: a banner and a note when no free hole can take a screw.
class NoMoveWarningTest : public BoosterFixture {
public:
    WarningNoMoveControl& Warning() {
        EXPECT_NE(WarningNoMoveControl::Peek(), nullptr);
        return *WarningNoMoveControl::Peek();
    }
    bool BannerShown() { return Active(harness.Find("GameCanvas/NoMoveWarning/WarningText")); }
    bool NoteShown() { return Active(harness.Find("GameCanvas/NoMoveWarning/Notification")); }
};

TEST_F(NoMoveWarningTest, ABoardWithoutAUsableHoleIsWarnedAboutAfterTheFirstCycle) {
    // Play() has already run 0.6 s of the step; the first test comes 5 s after the watch starts and
    // fails six times 0.1 s apart.
    const BoardData board = CoveredBoard(Spare::None);
    Play(0, false, 20, 20, &board);
    harness.Advance(4.0f, DT);
    EXPECT_FALSE(Warning().isShowWarning);
    EXPECT_FALSE(NoteShown());
    harness.Advance(1.6f, DT);
    EXPECT_TRUE(Warning().isShowWarning);
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(NoteShown());
    EXPECT_EQ(harness.ReadText("GameCanvas/NoMoveWarning/WarningText/Text"), "No moves left!");
    // The banner slides to the middle and leaves after its flashes; the note stays.
    harness.Advance(0.6f, DT);
    EXPECT_NEAR(Warning().warningText->anchoredPosition().x, 0.0f, 1.0f);
    harness.Advance(3.5f, DT);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(NoteShown());
    EXPECT_TRUE(Warning().isShowWarning);

    // Later failing cycles leave it be; the banner comes back only when asked for.
    harness.Advance(5.5f, DT);
    EXPECT_FALSE(BannerShown());
    Warning().ShowWarningTextAction();
    harness.Frames(2, DT);
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(Warning().isShowWarning);
}

TEST_F(NoMoveWarningTest, AFreeHoleUnderALockIsNoWayOut) {
    // Counting the locked hole as usable would keep the warning away for good.
    const BoardData board = CoveredBoard(Spare::Locked);
    Play(0, false, 20, 20, &board);
    ASSERT_TRUE(FindHole(4)->hasLock);
    harness.Advance(6.0f, DT);
    EXPECT_TRUE(Warning().isShowWarning);
    EXPECT_TRUE(NoteShown());
}

TEST_F(NoMoveWarningTest, AnOpenFreeHoleKeepsTheWarningAway) {
    const BoardData board = CoveredBoard(Spare::Open);
    Play(0, false, 20, 20, &board);
    harness.Advance(16.0f, DT);
    EXPECT_FALSE(Warning().isShowWarning);
    EXPECT_FALSE(BannerShown());
    EXPECT_FALSE(NoteShown());
}

TEST_F(NoMoveWarningTest, NoTestRunsWhileThePlayIsBlockedAndTheLosePopupHidesTheWarningAtOnce) {
    const BoardData board = CoveredBoard(Spare::None);
    Play(0, false, 20, 20, &board);
    Form().SetBlockPlay(true);
    harness.Advance(9.0f, DT);
    EXPECT_FALSE(Warning().isShowWarning) << "blocked: the watch only waits";
    Form().SetBlockPlay(false);
    harness.Advance(2.7f, DT);
    EXPECT_TRUE(Warning().isShowWarning) << "re-tested within 2 s of the unblock";

    Form().OpenPopupLose();
    harness.Frames(1, DT);
    EXPECT_FALSE(Warning().isShowWarning);
    EXPECT_FALSE(NoteShown());
    EXPECT_FALSE(BannerShown());
}

TEST_F(NoMoveWarningTest, TheWinStopsTheWatch) {
    const BoardData board = CoveredBoard(Spare::None);
    Play(0, false, 20, 20, &board);
    LevelManager::instance->Victory();
    harness.Advance(12.0f, DT);
    EXPECT_FALSE(Warning().isShowWarning);
}

}  // namespace
