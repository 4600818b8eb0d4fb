#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levels/BoardModel.h"

struct BoardData;

namespace levels {

struct ReplayOutcome {
    bool loaded = false;
    bool won = false;
    int movesMade = 0;       // moves the game accepted
    int refusedAt = -1;      // index of the first move the game did not make
    int mismatches = 0;      // moves after which the game's state or its moves differed from the model's
    std::string firstMismatch;
    long long frames = 0;
};

struct RandomPlayOutcome {
    int games = 0;
    int wins = 0;
    int stuck = 0;          // games that ended with no useful move left
    int outOfMoves = 0;     // games that ran out of the move budget
    double meanMoves = 0;
    int mismatches = 0;     // moves after which the game and the model disagreed
    std::string firstMismatch;
    long long frames = 0;
    double WinRate() const { return games ? static_cast<double>(wins) / games : 0; }
};

// Measures taken by playing a board in the real game (GameSession), each move checked against the
// model so that a difference between the solver's rules and the game's shows up at once.
class GameMeasures {
public:
    // Plays the moves in order and waits for the last plates to fall.
    static ReplayOutcome Replay(const BoardData& board, const std::vector<Move>& moves, const std::string& dataDir);
    // Seeded random players making only legal moves of screws that still hold a plate; a game is lost
    // when none is left or after moveBudget moves.
    static RandomPlayOutcome RandomPlayers(const BoardData& board, int games, uint64_t seed, int moveBudget,
                                           const std::string& dataDir);
    // The same player on the model alone (no physics): quick, for the generator.
    static RandomPlayOutcome RandomPlayersOnModel(const BoardModel& model, int games, uint64_t seed, int moveBudget);
};

}  // namespace levels
