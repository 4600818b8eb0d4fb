/*
 * Tests the figures kept for each board and the report made from them. The fixture boards are
 * measured by real play and compared with complete table rows, while the curve checks run on
 * made-up measures, so that each target can be met or missed by a chosen amount. A last test sends
 * a measure through JSON and compares the rows before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelFixtures.h"
#include "tools/levels/BoardMeasure.h"
#include "tools/levels/BoardSolver.h"
#include "tools/levels/GameMeasures.h"
#include "tools/levels/LevelReport.h"

namespace {

using namespace levels;

// Solves the board on the model and hands that solution to the game for replay, next to the given
// number of random games. The 10 moves allowed to the solver match the budget that the disc test
// expects in moveBudget.
BoardMeasure Measured(const BoardData& board, int games) {
    BoardMeasure m = BoardMeasure::OfBoard(board, 1, 2, 20);
    BoardModel model(BoardGeometry::Of(board));
    std::string dir = testing::TempDir() + "plankora-report-" + board.name;
    std::filesystem::remove_all(dir);
    m.MeasureInGame(board, BoardSolver::Solve(model, 10).solution, games, dir);
    std::filesystem::remove_all(dir);
    return m;
}

// With games fixed at 100, wins reads directly as a percentage. The replay counts as won unless a
// test changes it afterwards.
BoardMeasure Synthetic(int level, int step, int wins, int shortest, int covered) {
    BoardMeasure m;
    m.board = "b" + std::to_string(level) + "_" + std::to_string(step);
    m.level = level;
    m.step = step;
    m.games = 100;
    m.gameWins = wins;
    m.shortest = shortest;
    m.coveredFreeHoles = covered;
    m.replayWon = true;
    return m;
}

}  // namespace

TEST(LevelReportTest, FiguresOfTheTwoFixtureBoards) {
    BoardMeasure disc = Measured(fixtures::Disc(), 40);
    EXPECT_TRUE(disc.replayWon);
    EXPECT_EQ(disc.moveBudget, 10);
    // The same seeded players on the model alone win the same games.
    RandomPlayOutcome model = GameMeasures::RandomPlayersOnModel(BoardModel(BoardGeometry::Of(fixtures::Disc())), 40,
                                                                 BoardMeasure::PLAYER_SEED, 10);
    EXPECT_EQ(disc.gameWins, model.wins);
    EXPECT_EQ(disc.gameStuck, 40 - model.wins) << "every lost game ends stuck in the one dead end";
    char expected[256];
    // The share of 40 games depends on the seeded players, so it is filled in from the model's
    // run; the 75% beside it is the exact rate. The 6.0 is the disc's width, twice its radius of
    // 3.
    std::snprintf(expected, sizeof(expected),
                  "| disc.json | %s | 1 | 2 | 2 (0) | 2 | %.0f%% of 40 | 75%% | 1 of 6 | 1 | none | 20 s | 6.0 to 6.0 |  |\n",
                  BoardMeasure::RateName(BoardMeasure::RateOf(model.WinRate())), model.WinRate() * 100);
    EXPECT_EQ(LevelReport::Row(disc), expected);

    BoardMeasure bar = Measured(fixtures::Bar(), 40);
    EXPECT_TRUE(bar.replayWon);
    EXPECT_EQ(bar.gameMismatches + bar.replayMismatches, 0) << bar.firstMismatch;
    // No move on this board can lose, so 100% can be written out. The 8.4 is the bar's diagonal:
    // the root of 8 squared plus 2.4 squared is 8.35.
    EXPECT_EQ(LevelReport::Row(bar), "| bar.json | Easy | 1 | 2 | 2 (1) | 2 | 100% of 40 | 100% | 0 of 12 | 0 | none | 20 s | 8.4 to 8.4 |  |\n");
}

TEST(LevelReportTest, TheCurveChecksNameTheBoardThatMissesATarget) {
    // Meets each target, some narrowly: 24 wins against 25, 12 moves at level 35. The step 1 board
    // at level 55 has 60 wins and 7 moves, so it also shows that those limits are for step 2.
    // Three of the five boards have a covered free hole, enough for the half that is asked.
    std::vector<BoardMeasure> measures = {Synthetic(10, 2, 75, 6, 1), Synthetic(25, 2, 45, 11, 1), Synthetic(35, 2, 20, 12, 0),
                                          Synthetic(55, 2, 24, 14, 1), Synthetic(55, 1, 60, 7, 0)};
    // Lists all checks with + or -, so a failure shows the whole outcome and not just one rule.
    auto met = [](const std::vector<CurveCheck>& checks) {
        std::string text;
        for (const auto& c : checks) text += (c.met ? "+ " : "- ") + c.rule + ": " + c.detail + "\n";
        return text;
    };
    std::vector<CurveCheck> good = LevelReport::Check(measures);
    for (const auto& c : good) EXPECT_TRUE(c.met) << met(good);

    // Each board misses its rule by one: 81 against 80, 51 against 50, 26 against 25, 11 moves
    // against 12. Levels 20 and 30 also show that a limit holds from its first level on.
    const struct {
        const char* rule;
        BoardMeasure board;
        const char* named;
    } misses[] = {
        {"at most 80% from level 10", Synthetic(12, 2, 81, 6, 1), "b12_2"},
        {"at most 50% from level 20", Synthetic(20, 2, 51, 9, 1), "b20_2"},
        {"at most 25% from level 50", Synthetic(90, 2, 26, 15, 1), "b90_2"},
        {"at least 12 moves from level 30", Synthetic(30, 2, 10, 11, 1), "b30_2"},
    };
    for (const auto& miss : misses) {
        std::vector<BoardMeasure> with = measures;
        with.push_back(miss.board);
        std::vector<CurveCheck> checks = LevelReport::Check(with);
        // Without this flag a reworded rule would match nothing and the case would pass unchecked.
        bool found = false;
        for (const auto& c : checks)
            if (c.rule.find(miss.rule) != std::string::npos) {
                found = true;
                EXPECT_FALSE(c.met) << met(checks);
                EXPECT_NE(c.detail.find(miss.named), std::string::npos) << c.detail;
            }
        EXPECT_TRUE(found) << miss.rule;
    }
    // Fewer than half the boards from level 10 with a covered free hole; a board whose replay lost.
    std::vector<BoardMeasure> bare = {Synthetic(11, 1, 90, 5, 0), Synthetic(11, 2, 50, 7, 0), Synthetic(12, 2, 50, 7, 1)};
    bare[0].replayWon = false;
    std::vector<CurveCheck> checks = LevelReport::Check(bare);
    for (const auto& c : checks) {
        if (c.rule.find("free hole under a plate") != std::string::npos) {
            EXPECT_FALSE(c.met) << c.detail;
        }
        if (c.rule.find("recorded solution") != std::string::npos) {
            EXPECT_FALSE(c.met) << c.detail;
        }
    }
}

TEST(LevelReportTest, MeasuresSurviveTheirJsonFile) {
    BoardMeasure m = Synthetic(42, 2, 17, 13, 2);
    m.obstacles = "ice screws 1";
    m.design = "oval base, rings holes; plates: disc ring";
    m.deadEnds = 1234;
    // Three sixteenths is exact in binary, so it cannot change by rounding on the way through the
    // file.
    m.modelRandomWin = 0.1875;
    auto back = BoardMeasure::FromJson(m.ToJson());
    ASSERT_TRUE(back);
    // Comparing rows covers the fields that a row prints, not every field of the measure.
    EXPECT_EQ(LevelReport::Row(*back), LevelReport::Row(m));
    // Valid JSON of the wrong kind must give no measure: first an array in place of an object,
    // then text where level needs a number.
    EXPECT_FALSE(BoardMeasure::FromJson("[1, 2]"));
    EXPECT_FALSE(BoardMeasure::FromJson("{\"level\": \"x\"}"));
}
