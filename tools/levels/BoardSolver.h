#pragma once

#include <cstddef>
#include <vector>

#include "tools/levels/BoardModel.h"

namespace levels {

// Everything the solver learnt about a board by walking every state it can reach.
struct SolveResult {
    bool complete = false;  // every reachable state was visited (false: the state cap cut the walk short)
    bool solvable = false;
    std::vector<Move> solution;  // a shortest winning move list
    size_t states = 0;           // reachable states visited
    size_t deadEnds = 0;         // states from which no move list wins any more
    size_t stuck = 0;            // states with plates left and no move at all
    size_t winningStates = 0;
    int decoys = 0;              // moves off the shortest solution that lead into a dead end
    // Win rate of a player choosing uniformly among moves of screws that still hold a plate, who loses
    // when no such move is left or the move budget runs out (exact over the state graph).
    double randomWinRate = 0;
    int moveBudget = 0;
};

// Breadth-first walk over the game's move rules (BoardModel): the shortest solution, and the dead ends
// a player can walk into.
class BoardSolver {
public:
    static constexpr size_t DEFAULT_STATE_CAP = 400000;

    // The random players' rate is worked out only for boards whose shortest solution has at least
    // randomFromMoves moves (it is the costly part; a designer skips it for boards too short anyway).
    static SolveResult Solve(const BoardModel& model, int moveBudget, size_t stateCap = DEFAULT_STATE_CAP,
                             int randomFromMoves = 0);
};

}  // namespace levels
