/*
 * Plays boards through the running game and checks the hint: which move it draws, what it costs
 * and whether following it wins. Tests start a board with Play, then take a move either from the
 * hint popup, read back from its marker, or straight from BoardHint. NextMove follows the recorded
 * solution and turns to a search once the player has left it, while Search can be called alone to
 * leave the recording out. Suggested moves are made as taps, so they have to work on the live
 * board.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BoosterFixture.h"
#include "board/Iron.h"
#include "screens/common/VFX_txt.h"
#include "screens/game/HintMarker.h"
#include "screens/game/PopupHint.h"

namespace {

// The hint: the board's next move drawn on the board, from the recorded solution or a search.
class HintTest : public BoosterFixture {
public:
    PopupHint& Hint() { return *Form().popupHint; }
    // Buys the hint from the pause popup with a silver ticket and waits for the hint popup.
    void BuyHint() {
        // An ASSERT in this helper returns only from the helper, so the calling test carries on
        // after a failure here.
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
        harness.Advance(0.4f, DT);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupPause/Panel/HintOffer/HintCell/SilverTicketClaimBtn"));
        harness.Frames(1, DT);
        Settle();
        ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
        ASSERT_TRUE(Shown("PopupHint"));
    }
    // Reads the drawn move as a pair of hole ids, which compares directly with a step of the
    // recorded solution. Empty when there is no marker or it is not showing.
    std::optional<BoardHint::Move> Drawn() {
        HintMarker* marker = Hint().marker.get();
        if (!marker || !marker->Showing()) return std::nullopt;
        return BoardHint::Move{marker->From()->id, marker->To()->id};
    }
    // Follows hints by taps until the board is won; the moves made.
    int FollowHintsToTheWin(int limit, bool recorded) {
        int moves = 0;
        while (!LevelManager::instance->isVictory && moves < limit) {
            // Asked afresh after each move, so the answer always fits the board as it now stands.
            std::optional<BoardHint::Move> move =
                recorded ? BoardHint::NextMove() : BoardHint::Search(*Level::Instance);
            // Running out of hints ends the loop without a win; callers notice because they check
            // isVictory afterwards.
            if (!move) break;
            // An EXPECT, since ASSERT can't be used in a function that returns a value.
            EXPECT_TRUE(BoardHint::CanMakeNow(*Level::Instance, *move));
            MoveByTaps(*move, 1.5f);
            ++moves;
        }
        return moves;
    }
};

TEST_F(HintTest, TheHintDrawsTheRecordedSolutionsNextMoveAndFollowsThePlayer) {
    Play(1, false);
    auto solution = BoardHint::RecordedSolution(Level::Instance->boardName);
    // Two steps are needed: the first is checked on the bought hint, the second on the free one.
    ASSERT_TRUE(solution && solution->size() >= 2);
    BuyHint();
    EXPECT_EQ(Drawn(), solution->at(0));
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupHint/Panel/HintText"),
              "Lift the glowing screw and put it in the marked hole.");
    EXPECT_TRUE(Form().countTween.IsPlaying()) << "time runs while the hint shows";
    // The clock goes on but the board takes no moves until the popup is closed.
    EXPECT_TRUE(GamePlay::instance->blockPlay);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupHint/Panel/Close"));
    harness.Advance(0.3f, DT);
    EXPECT_FALSE(GamePlay::instance->blockPlay);
    EXPECT_EQ(Drawn(), solution->at(0)) << "the drawing stays on the board until the move";

    // Following it earns a word of praise, and the drawing goes.
    MoveByTaps(solution->at(0), 0.2f);
    EXPECT_FALSE(Drawn());
    ASSERT_TRUE(VFX_txt::ins);
    // The index has already moved on to 1 while the word on show is entry 0.
    EXPECT_EQ(VFX_txt::ins->index, 1);
    EXPECT_TRUE(Active(VFX_txt::ins->list_text[0].get()));
    harness.Advance(1.2f, DT);
    EXPECT_FALSE(Active(VFX_txt::ins->list_text[0].get()));

    // Bought once, the hint shows again for free and names the next move.
    const int silver = Save().silverTicket;
    Form().Hint();
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupHint"));
    // No purchase popup opens, and the silver ticket count must match the one taken just before.
    EXPECT_FALSE(Shown("PopupBooster"));
    EXPECT_EQ(Save().silverTicket, silver);
    EXPECT_EQ(Drawn(), solution->at(1));
}

TEST_F(HintTest, OffTheRecordedPathTheSearchStillLeadsToTheWin) {
    // Level 2's board, step 1: a first move the solution does not make, then hints all the way.
    Play(1, false);
    auto solution = BoardHint::RecordedSolution(Level::Instance->boardName);
    ASSERT_TRUE(solution);
    std::optional<BoardHint::Move> off;
    for (auto& from : Level::Instance->holes)
        for (auto& to : Level::Instance->holes) {
            BoardHint::Move move{from->id, to->id};
            // Keeps the first legal move that differs from the solution's opening; once it is set,
            // later pairs are passed over.
            if (!off && move != solution->front() && BoardHint::CanMakeNow(*Level::Instance, move)) off = move;
        }
    ASSERT_TRUE(off);
    MoveByTaps(*off, 1.5f);
    // Starts as None so that the check for Search can pass only if NextMove filled it in.
    BoardHint::Source source = BoardHint::Source::None;
    ASSERT_TRUE(BoardHint::NextMove(nullptr, &source));
    EXPECT_EQ(source, BoardHint::Source::Search);
    EXPECT_GT(FollowHintsToTheWin(40, true), 0);
    EXPECT_TRUE(LevelManager::instance->isVictory);
}

TEST_F(HintTest, TheSearchAloneClearsShippedBoardsOfBothSteps) {
    // Indices, so these are levels 1, 4 and 8; with both steps that makes six games, each given at
    // most 60 moves.
    for (int level : {0, 3, 7}) {
        for (bool step2 : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level + 1) + (step2 ? " step 2" : " step 1"));
            Play(level, step2);
            harness.Advance(4.0f, DT);  // past the warning
            Form().PauseGame();         // the count-down never ends these games
            EXPECT_GT(FollowHintsToTheWin(60, false), 0);
            EXPECT_TRUE(LevelManager::instance->isVictory) << Level::Instance->boardName;
        }
    }
}

TEST_F(HintTest, ABoardWithNoMoveSaysSo) {
    // One plate on two screws and no free hole.
    BoardData board;
    board.name = "no_move_fixture.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    BoardHoleData a, b;
    // Both holes lie under the plate, which spans x from -4.5 to 4.5, and both hold a screw. A
    // screw could be lifted but has no empty hole to go to.
    a.id = 1, a.position = {-3, 0}, a.hasScrew = true;
    b.id = 2, b.position = {3, 0}, b.hasScrew = true;
    board.holes = {a, b};
    BoardIronData plate;
    plate.id = 1;
    plate.outline = {{-4.5f, -1}, {4.5f, -1}, {4.5f, 1}, {-4.5f, 1}};
    board.irons = {plate};
    board.numberIron = 1;
    Play(0, false, 20, 20, &board);
    EXPECT_FALSE(BoardHint::NextMove());
    // Opened directly, without a purchase, because only the popup's answer to a missing move is
    // tested.
    Form().OpenPopupHint();
    harness.Frames(1, DT);
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupHint/Panel/HintText"), "No move can help here. Try an undo or a replay.");
    EXPECT_FALSE(Drawn());
}

TEST_F(HintTest, AHintBoughtAfterABombLossKeepsTheCountDownItHad) {
    Play(1, true);
    harness.Advance(10.0f, DT);
    // Taken before the loss, as the value the count-down must come back to.
    const int left = Form().currentDuration;
    ASSERT_GT(left, 30);
    // Forces the loss with a bare object in place of a real bomb, so the board needs no bomb of
    // its own.
    Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
    harness.Advance(0.5f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/HintBtn"));
    harness.Frames(1, DT);
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
    ASSERT_TRUE(Shown("PopupHint"));
    EXPECT_EQ(Form().timeFullPlay, 1) << "mended: no second count-down";
    // The margin of 2 allows for time that runs while the popups are handled; a count-down started
    // afresh would show about 10 s more than was left.
    EXPECT_NEAR(Form().currentDuration, left, 2);
    EXPECT_TRUE(Form().countTween.IsPlaying());
}

}  // namespace
