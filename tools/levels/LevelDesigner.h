#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "tools/levels/BaseShapes.h"
#include "tools/levels/BoardSolver.h"
#include "tools/levels/LevelGoal.h"
#include "tools/levels/PlateShapes.h"

namespace levels {

enum class HoleRole : uint8_t { None, Screw, Free, Ice };

struct DraftPlate {
    PlateShape shape = PlateShape::Capsule;
    float length = 4, width = 2;
    Vector2 position;
    float rotation = 0;
    Outline local, world;
};

// A board being designed: the base plate, the places holes may go, what each place is, the plates.
struct Draft {
    BaseShape base = BaseShape::RoundedRect;
    HoleLayout layout = HoleLayout::Grid;
    Vector2 basePosition{0, 0.3f};
    Outline baseOutline;  // local to basePosition
    std::vector<Vector2> points;
    std::vector<HoleRole> roles;
    std::vector<DraftPlate> plates;  // bottom to top
};

// Share of a draft plate's area that no plate above it hides.
float VisibleShare(const Draft& draft, size_t index);

struct DesignResult {
    bool ok = false;
    std::string refused;  // why no board came out
    BoardData board;
    SolveResult solved;
    std::vector<Move> solution;  // the recorded solution (for the tutorial board, it starts with the guided move)
    double cost = 0;
    int evaluations = 0;
    std::string notes;  // base shape, hole layout, plate outlines
};

// Designs a board to a goal: plates laid over each other so that their screws must go in an order,
// few free holes, some under plates, and moves that lead into dead ends; then improves it move by
// move (plates nudged, swapped, holes drilled or filled) until the solver's figures meet the goal.
class LevelDesigner {
public:
    static constexpr float MIN_VISIBLE = 0.3f;  // of each plate's area, not hidden under plates above it

    explicit LevelDesigner(LevelGoal goal);

    DesignResult Design(int maxEvaluations);
    // Why a board cannot ship: the game may not follow the model, the solver could not walk it whole,
    // or it cannot be won. Empty when it can; solved gets the solver's figures.
    static std::string Refuse(const BoardData& board, int moveBudget, SolveResult* solved = nullptr);
    // The board file of a draft (holes, plates, layers, colours, bar, base plate).
    static BoardData Build(const Draft& draft, const std::string& name, bool tutorial);
    // Puts the tutorial's move (first screwed hole into the first free hole) first in the hole list;
    // returns where each hole went (old index to new).
    static std::vector<int> OrderForTutorial(BoardData& board, Move first);

private:
    struct Scored {
        double cost = 1e9;
        BoardData board;
        SolveResult solved;
    };
    Draft NewDraft();
    bool PlacePlate(Draft& draft, size_t at);
    void AssignRoles(Draft& draft);
    void RepairRoles(Draft& draft);
    void Mutate(Draft& draft);
    Scored Evaluate(const Draft& draft);
    bool Clean(const Draft& draft, Vector2 p) const;
    LevelGoal spec_;
    std::mt19937_64 random_;
};

}  // namespace levels
