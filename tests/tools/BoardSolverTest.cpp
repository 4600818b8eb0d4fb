#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "LevelFixtures.h"
#include "tools/levels/BoardSolver.h"
#include "tools/levels/GameMeasures.h"
#include "tools/levels/GameSession.h"
#include "tools/levels/PlateShapes.h"

namespace {

using namespace levels;

constexpr int K = 0, S = 1, U = 2, V = 3;  // the disc board's holes, in list order
constexpr int P = 0, Q = 1, C = 2;          // the bar board's

std::string TempData(const std::string& name) {
    std::string dir = testing::TempDir() + "plankora-levels-" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(BoardSolverTest, DiscBoardHasOneDeadEndAndAShortestSolutionOfTwo) {
    BoardModel model(BoardGeometry::Of(fixtures::Disc()));
    ASSERT_EQ(model.geometry().fault, "");
    SolveResult r = BoardSolver::Solve(model, 10);
    EXPECT_TRUE(r.complete);
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.solution.size(), 2u);
    EXPECT_EQ(r.states, 6u);
    EXPECT_EQ(r.deadEnds, 1u);
    EXPECT_EQ(r.stuck, 1u);
    EXPECT_EQ(r.decoys, 1);
    EXPECT_DOUBLE_EQ(r.randomWinRate, 0.75);

    // The dead end itself: S into U leaves the disc hanging on K over both free holes.
    BoardState dead = model.Apply(model.Start(), {S, U});
    EXPECT_EQ(BoardModel::Status(dead, 0), 1 + 0) << "hanging on its first pin, K";
    EXPECT_FALSE(model.CanMoveInto(dead, S));
    EXPECT_FALSE(model.CanMoveInto(dead, V));
    std::vector<Move> moves;
    model.Moves(dead, moves);
    EXPECT_TRUE(moves.empty());
    // S into V instead keeps U open, and K into it wins.
    BoardState open = model.Apply(model.Start(), {S, V});
    EXPECT_TRUE(model.CanMoveInto(open, U));
    EXPECT_TRUE(model.IsWon(model.Apply(open, {K, U})));
}

TEST(BoardSolverTest, BarBoardOpensItsCoveredHoleOnlyOnceTheBarSwingsAway) {
    BoardModel model(BoardGeometry::Of(fixtures::Bar()));
    ASSERT_EQ(model.geometry().fault, "");
    BoardState start = model.Start();
    EXPECT_FALSE(model.CanMoveInto(start, C)) << "the bar lies over C without a hole there";
    EXPECT_TRUE(model.CanMoveInto(start, 3));
    BoardState hanging = model.Apply(start, {P, 3});
    EXPECT_EQ(BoardModel::Status(hanging, 0), 1 + 1) << "hanging on Q";
    EXPECT_TRUE(model.CanMoveInto(hanging, C));
    EXPECT_TRUE(model.CanMoveInto(hanging, P));
    SolveResult r = BoardSolver::Solve(model, 10);
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.solution.size(), 2u);
    EXPECT_EQ(r.deadEnds, 0u);
    EXPECT_EQ(r.stuck, 0u);
    EXPECT_DOUBLE_EQ(r.randomWinRate, 1.0);
}

TEST(BoardSolverTest, ARefilledPinHoldsThePlateAgainWhileItHasNotMoved) {
    // A bar upright on its top pin stays where it is when the bottom screw goes, so putting a screw
    // back there pins it again.
    BoardData board = fixtures::Bar();
    board.irons[0].rotation = 90;
    board.holes = {board.holes[0], board.holes[1], board.holes[3]};
    board.holes[0].position = {0, 3};
    board.holes[1].position = {0.6f, -3};  // off the axis: on it alone the bar would balance upside down
    BoardModel model(BoardGeometry::Of(board));
    ASSERT_EQ(model.geometry().fault, "");
    ASSERT_TRUE(model.geometry().plates[0].hanging[0].inPlace) << "on its top pin";
    BoardState inPlace = model.Apply(model.Start(), {1, 2});
    EXPECT_EQ(BoardModel::Status(inPlace, 0), BoardModel::AT_START);
    EXPECT_TRUE(model.CanMoveInto(inPlace, 1)) << "its own hole is still over the bottom hole";
    BoardState repinned = model.Apply(inPlace, {2, 1});
    EXPECT_EQ(repinned, model.Start());
    // The game agrees move by move, and the bar stays up.
    std::string dir = TempData("upright");
    ReplayOutcome game = GameMeasures::Replay(board, {{1, 2}, {2, 1}}, dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(game.movesMade, 2);
    EXPECT_EQ(game.mismatches, 0) << game.firstMismatch;
    EXPECT_FALSE(game.won);
}

TEST(BoardSolverTest, TheSolutionAndTheRandomPlayersPlayTheSameInTheGame) {
    for (const BoardData& board : {fixtures::Disc(), fixtures::Bar()}) {
        SCOPED_TRACE(board.name);
        BoardModel model(BoardGeometry::Of(board));
        SolveResult r = BoardSolver::Solve(model, 10);
        std::string dir = TempData(board.name);
        ReplayOutcome replay = GameMeasures::Replay(board, r.solution, dir);
        EXPECT_TRUE(replay.won);
        EXPECT_EQ(replay.movesMade, 2);
        EXPECT_EQ(replay.mismatches, 0) << replay.firstMismatch;
        RandomPlayOutcome game = GameMeasures::RandomPlayers(board, 24, 5, 10, dir);
        RandomPlayOutcome onModel = GameMeasures::RandomPlayersOnModel(model, 24, 5, 10);
        EXPECT_EQ(game.mismatches, 0) << game.firstMismatch;
        EXPECT_EQ(game.wins, onModel.wins) << "the same seeds play the same games";
        EXPECT_EQ(game.stuck, onModel.stuck);
        std::filesystem::remove_all(dir);
    }
}

TEST(BoardSolverTest, AHangingPlateComesToRestAtTheAngleTheGameGivesIt) {
    // A small disc pinned near its middle: the plate holes' circles weigh enough on it to turn it three
    // degrees short of where its outline alone would hang.
    BoardData board = fixtures::Disc();
    board.irons[0].outline = PlateShapes::Circle({0, 0}, 1.5f, 24);
    board.holes = {board.holes[0], board.holes[1], board.holes[2]};
    board.holes[0].position = {-0.6f, 0};
    board.holes[1].position = {0.4f, -0.8f};
    BoardModel model(BoardGeometry::Of(board));
    ASSERT_EQ(model.geometry().fault, "");
    const PlatePose& onFirst = model.geometry().plates[0].hanging[0];
    ASSERT_EQ(onFirst.pivot, 0);
    std::string dir = TempData("small-disc");
    {
        GameSession game(dir);
        ASSERT_TRUE(game.ok() && game.Load(board));
        ASSERT_TRUE(game.Play({1, 2}));
        game.Step(600);  // ten seconds: the last degree of the swing dies out slowly
        EXPECT_NEAR(game.PlateTurn(0), onFirst.angle, 0.5f);
    }
    std::filesystem::remove_all(dir);
}

TEST(BoardSolverTest, TheModelRefusesBoardsTheGameMightPlayDifferently) {
    const struct {
        const char* why;
        std::function<void(BoardData&)> change;
    } cases[] = {
        {"too near the edge", [](BoardData& b) { b.holes[3].position = {3.1f, 1.0f}; }},
        {"too close for separate taps", [](BoardData& b) { b.holes[3].position = {2.6f, 0.6f}; }},
        {"balances on", [](BoardData& b) { b.holes[1].position = {0.2f, -0.2f}; }},
        {"not modelled yet", [](BoardData& b) { b.keys.push_back({1, {5, 5}, 3}); }},
    };
    for (const auto& c : cases) {
        BoardData board = fixtures::Disc();
        c.change(board);
        BoardGeometry g = BoardGeometry::Of(board);
        EXPECT_NE(g.fault.find(c.why), std::string::npos) << c.why << ": " << g.fault;
    }
}
