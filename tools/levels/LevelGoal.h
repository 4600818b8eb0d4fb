#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levels/PlateShapes.h"

namespace levels {

// The obstacles a board mixes in. Ice screws are modelled; the others wait for their pieces and the
// model's rules for them (the designer refuses a goal that asks for them).
struct ObstacleSpec {
    int iceScrews = 0;
    int keys = 0;
    int bombs = 0;
    int iceAreas = 0;
    int arenaLocks = 0;
    int icePlates = 0;
    bool Modelled() const { return keys == 0 && bombs == 0 && iceAreas == 0 && arenaLocks == 0 && icePlates == 0; }
    bool Any() const { return iceScrews || !Modelled(); }
    std::string Text() const;  // "none", "ice screws 2", ...
};

// What one board of the catalogue must be: size, the shortest solution it needs at least, the random
// players' win rate it aims at, the idea it teaches, its time limit and obstacles.
struct LevelGoal {
    int level = 1;  // 1-based
    int step = 1;   // 1 easy, 2 hard
    int minPlates = 2, maxPlates = 3;
    int minMoves = 2;
    int maxMoves = 60;
    double targetWin = 1;  // the random players' win rate aimed at
    double minWin = 0;     // easy boards stay easy
    double maxWin = 1;     // hard boards stay hard
    bool coveredFreeHole = false;  // a free hole starts under a plate that must fall first
    bool sharedPin = false;        // one screw holds two plates
    bool needDeadEnd = false;      // at least one move leads where the board cannot be won
    int minFreeHoles = 1, maxFreeHoles = 3;
    std::vector<PlateShape> shapes;
    float minPlateLength = 3, maxPlateLength = 10;
    int timeLimit = 60;  // seconds
    ObstacleSpec obstacles;
    bool tutorial = false;
    std::string idea;  // what the board teaches (the first levels)
    uint64_t seed = 1;

    // The random players' move budget: the time limit at one move every two seconds.
    int MoveBudget() const { return timeLimit / 2; }
    std::string FileName() const;  // step1_007.json
};

// The catalogue's difficulty curve: the goal of every level and step.
class LevelCurve {
public:
    static constexpr int LEVELS = 100;
    static LevelGoal For(int level, int step);
    // Asks at most this many plates and moves at least of the board (0 leaves the goal's own): the
    // search for the largest boards takes hours, a capped one minutes.
    static void Cap(LevelGoal& goal, int mostPlates, int mostMoves);
    // The step's time limit in seconds, as the level configuration gives it.
    static int TimeLimit(int level, int step);
    // The level where ice screws appear on an easy board, and from which hard boards use them.
    static constexpr int ICE_FROM = 12;
};

}  // namespace levels
