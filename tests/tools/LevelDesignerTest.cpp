/*
 * Tests the level designer from both sides: what it turns down and what it delivers. Refuse judges
 * a finished board and answers with a reason, empty when the board is good, while Design searches
 * for a board that meets a goal. The fixture disc serves as a known good board that single edits
 * spoil. Base outlines, physics layers and the tutorial's hole order are checked on their own.
 */
#include <gtest/gtest.h>

#include <set>

#include "LevelFixtures.h"
#include "board/BoardLoader.h"
#include "board/BoardValidator.h"
#include "tools/levels/BaseShapes.h"
#include "tools/levels/BoardSolver.h"
#include "tools/levels/LevelDesigner.h"

namespace {

using namespace levels;

}  // namespace

TEST(LevelDesignerTest, RefusesABoardItsSolverCannotWin) {
    // The disc with U as its only free hole: either first move leaves the disc over the hole it freed.
    BoardData board = fixtures::Disc();
    // Holes are known by their place in the list, so dropping the last one, V, leaves the numbers
    // of K, S and U as they were.
    board.holes.pop_back();
    SolveResult solved;
    std::string why = LevelDesigner::Refuse(board, 20, &solved);
    EXPECT_NE(why.find("cannot win"), std::string::npos) << why;
    EXPECT_FALSE(solved.solvable);
    // With no win to be reached, the start and every state after it count as dead ends, so the two
    // figures must be equal.
    EXPECT_EQ(solved.deadEnds, solved.states);

    EXPECT_EQ(LevelDesigner::Refuse(fixtures::Disc(), 20), "");
    BoardData edge = fixtures::Disc();
    // About 3.26 from the centre of a disc of radius 3: free, but so close to the rim that the
    // model gives no verdict on it.
    edge.holes[3].position = {3.1f, 1.0f};
    EXPECT_NE(LevelDesigner::Refuse(edge, 20).find("may not follow the model"), std::string::npos);
}

TEST(LevelDesignerTest, EveryBaseShapeMakesABoardTheGameLoads) {
    for (BaseShape shape : BaseShapes::AllShapes())
        for (auto [w, h] : {std::pair{9.0f, 12.0f}, std::pair{16.0f, 20.0f}}) {
            SCOPED_TRACE(BaseShapes::Name(shape));
            BoardData board = fixtures::Disc();
            // Just the base changes. The disc's holes stay put, so on the 9 wide base U at x = -5
            // lies beyond the side at -4.5, and the loader is still expected to take the board.
            board.square.outline = BaseShapes::Make(shape, w, h);
            EXPECT_LE(board.square.outline.size(), BoardValidator::MAX_OUTLINE_POINTS);
            EXPECT_TRUE(PolygonMath::IsSimple(board.square.outline));
            // Goes through the JSON text and back, so the outline has to pass the same parser as a
            // level file.
            auto parsed = BoardLoader::Parse(BoardLoader::ToJsonText(board), board.name);
            EXPECT_TRUE(parsed.board) << parsed.error;
        }
}

TEST(LevelDesignerTest, ADesignThatCannotMeetItsSpecIsRefusedNotShipped) {
    LevelGoal goal = LevelCurve::For(3, 2);
    goal.minMoves = 40;  // far more than three small plates can need
    goal.maxMoves = 48;
    DesignResult r = LevelDesigner(goal).Design(300);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.refused.find("no design met the goal"), std::string::npos) << r.refused;

    LevelGoal obstacles = LevelCurve::For(3, 2);
    // The rest of the goal is as the curve gives it, so the one bomb must be what causes the
    // refusal, and with a reason of its own rather than a failed search.
    obstacles.obstacles.bombs = 1;
    DesignResult unmodelled = LevelDesigner(obstacles).Design(300);
    EXPECT_FALSE(unmodelled.ok);
    EXPECT_NE(unmodelled.refused.find("cannot play yet"), std::string::npos) << unmodelled.refused;
}

TEST(LevelDesignerTest, DesignedBoardsMeetTheirSpecAndTheSolverWinsThem) {
    for (auto [level, step] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{12, 1}}) {
        SCOPED_TRACE(std::to_string(level) + "-" + std::to_string(step));
        LevelGoal goal = LevelCurve::For(level, step);
        DesignResult r = LevelDesigner(goal).Design(20000);
        ASSERT_TRUE(r.ok) << r.refused;
        EXPECT_EQ(BoardValidator::Validate(r.board), "");
        // The result is judged again from the board alone, with the goal's own move budget, so the
        // designer's claim of success is not taken on trust.
        EXPECT_EQ(LevelDesigner::Refuse(r.board, goal.MoveBudget()), "");
        BoardModel model(BoardGeometry::Of(r.board));
        EXPECT_GE(static_cast<int>(r.solved.solution.size()), goal.minMoves);
        EXPECT_LE(r.solved.randomWinRate, goal.maxWin);
        EXPECT_GE(r.solved.randomWinRate, goal.minWin);
        int plates = static_cast<int>(r.board.irons.size());
        EXPECT_GE(plates, goal.minPlates);
        EXPECT_LE(plates, goal.maxPlates);
        // A plate on a single pin would hang from the start instead of being held, so each needs
        // two.
        for (const auto& plate : model.geometry().plates) EXPECT_GE(plate.pins.size(), 2u);
        // The recorded solution wins in the model.
        BoardState s = model.Start();
        // Moves name holes by index, so this also fails if the holes were reordered after solving
        // without the solution being renumbered.
        for (const Move& m : r.solution) s = model.Apply(s, m);
        EXPECT_TRUE(model.IsWon(s));
        int ice = 0;
        for (const auto& hole : r.board.holes) ice += hole.hasIce;
        EXPECT_EQ(ice, goal.obstacles.iceScrews);
    }
}

TEST(LevelDesignerTest, PlatesThatCouldTouchGetDifferentPhysicsLayers) {
    Draft draft;
    draft.baseOutline = {{-8, -9}, {8, -9}, {8, 9}, {-8, 9}};
    // Points and roles run in parallel: four screws, then one free hole. Each bar gets the two
    // screws at x = -3 and 3 on its own height.
    draft.points = {{-3, 0}, {3, 0}, {-3, 5}, {3, 5}, {7, -7}};
    draft.roles = {HoleRole::Screw, HoleRole::Screw, HoleRole::Screw, HoleRole::Screw, HoleRole::Free};
    // At rest the bars are apart, at y -1 to 1 and 4 to 6. Hanging on one pin, the upper bar
    // reaches 7 units down from y = 5 to about -2, across the lower one, so a check of the resting
    // places alone would miss it.
    for (float y : {0.0f, 5.0f}) {
        DraftPlate bar;
        bar.local = {{-4, -1}, {4, -1}, {4, 1}, {-4, 1}};
        bar.position = {0, y};
        draft.plates.push_back(bar);
    }
    BoardData board = LevelDesigner::Build(draft, "layers.json", false);
    ASSERT_EQ(board.irons.size(), 2u);
    EXPECT_NE(board.irons[0].physicsLayer, board.irons[1].physicsLayer) << "they swing through each other's room";
    EXPECT_EQ(BoardGeometry::Of(board).fault, "");
    EXPECT_LE(board.bar.position.y, -20) << "below where the bars hang";
}

TEST(LevelDesignerTest, TheTutorialBoardGuidesItsFirstScrewIntoItsFirstFreeHole) {
    BoardData board = fixtures::Disc();
    // The solution's first move, S into V, becomes first screwed hole into first free hole.
    std::vector<int> where = LevelDesigner::OrderForTutorial(board, {1, 3});
    // Entry i is the new place of old hole i: K goes to 2, S to 0, U to 3 and V to 1, which makes
    // the new order S, V, K, U.
    EXPECT_EQ(where, (std::vector<int>{2, 0, 3, 1}));
    ASSERT_EQ(board.holes.size(), 4u);
    EXPECT_TRUE(board.holes[0].hasScrew);
    EXPECT_FALSE(board.holes[1].hasScrew);
    EXPECT_FLOAT_EQ(board.holes[0].position.x, 0.8f);
    EXPECT_FLOAT_EQ(board.holes[1].position.x, 4.4f);
    std::set<int> ids;
    for (const auto& hole : board.holes) ids.insert(hole.id);
    // A set swallows duplicates, so four entries from 1 to 4 prove that the ids are still distinct
    // and without a gap.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(LevelDesigner::Refuse(board, 20), "");
}
