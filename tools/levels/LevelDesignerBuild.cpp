/*
 * Turns a draft into the board the game loads and decides whether a board can be used. Build
 * copies the used holes and the plates, then spreads the plates over physics layers and sets the
 * bar from the measured geometry. OrderForTutorial reorders the holes of a built board and returns
 * the mapping that older moves need. Refuse runs the validator, the geometry check and the solver
 * in turn and stops at the first objection.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "board/BoardLayers.h"
#include "board/BoardValidator.h"
#include "tools/levels/BoardGeometry.h"
#include "tools/levels/LevelDesigner.h"

namespace levels {

namespace {

// Colours follow the plate's place in the stack and repeat after twelve, so neighbours in the
// stack differ.
const engine::Color PLATE_COLORS[] = {
    {0.91f, 0.64f, 0.35f, 1}, {0.44f, 0.68f, 0.36f, 1}, {0.88f, 0.42f, 0.42f, 1}, {0.36f, 0.56f, 0.85f, 1},
    {0.65f, 0.48f, 0.84f, 1}, {0.91f, 0.81f, 0.35f, 1}, {0.31f, 0.72f, 0.66f, 1}, {0.90f, 0.54f, 0.72f, 1},
    {0.69f, 0.48f, 0.31f, 1}, {0.55f, 0.78f, 0.90f, 1}, {0.98f, 0.60f, 0.30f, 1}, {0.60f, 0.80f, 0.45f, 1}};

// Plates that could touch each other must sit on different physics layers (plates touch only their
// own layer): greedy colouring of the spans they sweep, which is optimal for spans.
void AssignPhysicsLayers(BoardData& board) {
    // While the geometry is measured each plate has a layer name of its own, so no two share one;
    // the loop below puts the real names in.
    for (size_t i = 0; i < board.irons.size(); ++i) board.irons[i].physicsLayer = "probe" + std::to_string(i);
    BoardGeometry g = BoardGeometry::Of(board);
    std::vector<size_t> order(g.plates.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The greedy choice depends on taking spans from left to right.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return g.plates[a].reachMinX < g.plates[b].reachMinX; });
    std::vector<float> layerEnd;
    std::vector<std::string> names = BoardLayers::IronLayerNames();
    // A plate takes the first layer whose last span ends at least 0.2 before its own begins. Spans
    // 0 to 4, 3 to 6 and 4.5 to 8 get layers 0, 1 and 0.
    for (size_t i : order) {
        size_t layer = 0;
        while (layer < layerEnd.size() && layerEnd[layer] + 0.2f > g.plates[i].reachMinX) ++layer;
        if (layer == layerEnd.size()) layerEnd.push_back(0);
        layerEnd[layer] = g.plates[i].reachMaxX;
        board.irons[i].physicsLayer = layer < names.size() ? names[layer] : names.back();
    }
}

}  // namespace

BoardData LevelDesigner::Build(const Draft& draft, const std::string& name, bool tutorial) {
    BoardData board;
    board.name = name;
    board.square.position = draft.basePosition;
    board.square.outline = draft.baseOutline;
    int id = 1;
    for (size_t i = 0; i < draft.points.size(); ++i) {
        HoleRole role = draft.roles[i];
        // Unused points are left out, so a hole's index and id do not match its point index: None,
        // Screw, Free gives two holes with ids 1 and 2.
        if (role == HoleRole::None) continue;
        BoardHoleData hole;
        hole.id = id++;
        hole.position = draft.points[i];
        hole.hasScrew = role == HoleRole::Screw || role == HoleRole::Ice;
        hole.hasIce = role == HoleRole::Ice;
        board.holes.push_back(hole);
    }
    for (size_t i = 0; i < draft.plates.size(); ++i) {
        const DraftPlate& p = draft.plates[i];
        BoardIronData iron;
        iron.id = static_cast<int>(i) + 1;
        iron.position = p.position;
        iron.rotation = p.rotation;
        iron.layer = static_cast<int>(i);
        // The outline stays local because position and rotation are stored beside it.
        iron.outline = p.local;
        iron.color = PLATE_COLORS[i % std::size(PLATE_COLORS)];
        board.irons.push_back(iron);
    }
    board.numberIron = static_cast<int>(board.irons.size());
    AssignPhysicsLayers(board);
    // Measured again, now with the final layer names.
    BoardGeometry g = BoardGeometry::Of(board);
    float lowest = 0;
    for (const auto& plate : g.plates)
        for (const auto& pose : plate.hanging)
            for (Vector2 v : pose.outline) lowest = std::min(lowest, v.y);
    // The bar sits below everything that hangs: a swinging plate must not pass it and count as fallen.
    board.bar.position = {0, std::min(-20.0f, std::floor(lowest) - 2)};
    if (tutorial) board.tutorial = BoardTutorialData{};  // the move tutorial
    return board;
}

std::vector<int> LevelDesigner::OrderForTutorial(BoardData& board, Move first) {
    // Moves name holes by list index; the tutorial guides from the first screwed hole to the first free one.
    BoardHoleData from = board.holes[static_cast<size_t>(first.from)];
    BoardHoleData to = board.holes[static_cast<size_t>(first.to)];
    std::vector<int> where(board.holes.size(), 0);
    // With four holes and the first move {2, 0}, the new order is 2, 0, 1, 3 and the returned map
    // is 1, 2, 0, 3. The two indices must differ, or the hole would be listed twice.
    std::vector<BoardHoleData> ordered = {from, to};
    where[static_cast<size_t>(first.from)] = 0;
    where[static_cast<size_t>(first.to)] = 1;
    for (size_t i = 0; i < board.holes.size(); ++i)
        if (static_cast<int>(i) != first.from && static_cast<int>(i) != first.to) {
            where[i] = static_cast<int>(ordered.size());
            ordered.push_back(board.holes[i]);
        }
    board.holes = std::move(ordered);
    // Ids follow the new order, so taps recorded by id before this no longer name the same holes.
    for (size_t i = 0; i < board.holes.size(); ++i) board.holes[i].id = static_cast<int>(i) + 1;
    return where;
}

std::string LevelDesigner::Refuse(const BoardData& board, int moveBudget, SolveResult* solved) {
    if (std::string fault = BoardValidator::Validate(board); !fault.empty()) return "the game refuses it: " + fault;
    BoardModel model(BoardGeometry::Of(board));
    if (!model.geometry().fault.empty()) return "the game may not follow the model: " + model.geometry().fault;
    SolveResult result = BoardSolver::Solve(model, moveBudget);
    // The figures are handed over even when the solver's result leads to a refusal, but not when
    // an earlier check has already returned.
    if (solved) *solved = result;
    // An unfinished walk is refused even if it found a win, since its figures cover only part of
    // the board's states.
    if (!result.complete) return "the solver could not walk all of its " + std::to_string(result.states) + "+ states";
    if (!result.solvable) return "the solver cannot win it";
    return {};
}

}  // namespace levels
