#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelCatalogueTypes.h"
#include "tools/levels/BoardSolver.h"

struct BoardData;

namespace levels {

// Everything the report says about one board: its make-up, the solver's figures, and what the real
// game measured (the recorded solution replayed, seeded random players).
struct BoardMeasure {
    // The random players' seed: the same games on every run and machine.
    static constexpr uint64_t PLAYER_SEED = 20250101;

    std::string board;  // file name
    int level = 0, step = 0;
    int plates = 0, screws = 0, freeHoles = 0, coveredFreeHoles = 0;
    std::string obstacles = "none";
    std::string design;  // base shape, hole layout, plate outlines
    double smallestPlate = 0, largestPlate = 0;  // plate lengths (farthest two outline points), world units
    int timeLimit = 0, moveBudget = 0;
    // Solver
    bool solvable = false;
    int shortest = 0;
    long long states = 0, deadEnds = 0, stuck = 0;
    int decoys = 0;
    double modelRandomWin = 0;  // exact over the state graph
    // Real game
    bool replayWon = false;
    int replayMismatches = 0;
    int games = 0, gameWins = 0, gameStuck = 0;
    double gameMeanMoves = 0;
    int gameMismatches = 0;
    std::string firstMismatch;

    double GameWinRate() const { return games ? static_cast<double>(gameWins) / games : 0; }
    // The difficulty rate the measured random win rate gives.
    LevelRate Rate() const;
    static LevelRate RateOf(double winRate);
    static const char* RateName(LevelRate rate);

    std::string ToJson() const;
    static std::optional<BoardMeasure> FromJson(const std::string& text);

    // The board's make-up and the solver's figures, from the board and its step's move budget.
    static BoardMeasure OfBoard(const BoardData& board, int level, int step, int timeLimit);
    // Plays the board in the real game: the solution replayed, then `games` random players.
    void MeasureInGame(const BoardData& board, const std::vector<Move>& solution, int games, const std::string& dataDir);
};

}  // namespace levels
