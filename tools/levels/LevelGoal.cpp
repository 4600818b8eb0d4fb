/*
 * Turns a level number and a step into the goal a board has to meet. LevelCurve::For fills a
 * LevelGoal from formulas on the level, with Palette, HardMoves and TimeLimit supplying parts of
 * it, then applies the special cases of the first levels last so that they win. Cap can afterwards
 * lower the minimums of a finished goal. The results depend on the arguments alone, so the same
 * level and step give the same goal.
 */
#include "tools/levels/LevelGoal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levels {

std::string ObstacleSpec::Text() const {
    std::string text;
    auto add = [&text](int n, const char* name) {
        // Obstacles with a count of zero or less are left out, so a goal without obstacles ends up
        // as "none".
        if (n <= 0) return;
        if (!text.empty()) text += ", ";
        text += std::string(name) + " " + std::to_string(n);
    };
    add(iceScrews, "ice screws");
    add(keys, "keys");
    add(bombs, "bombs");
    add(iceAreas, "ice areas");
    add(arenaLocks, "arena locks");
    add(icePlates, "ice plates");
    return text.empty() ? "none" : text;
}

std::string LevelGoal::FileName() const {
    char name[32];
    // Three padded digits keep the names of levels 1 to 100 in level order when sorted as text.
    std::snprintf(name, sizeof(name), "step%d_%03d.json", step, level);
    return name;
}

int LevelCurve::TimeLimit(int level, int step) {
    if (step == 1) return level <= 20 ? 60 : level <= 50 ? 70 : level <= 80 ? 80 : 90;
    // Integer division raises the limit by 10 seconds every five levels: level 5 gets 120, level 6
    // gets 130, and the cap of 240 is reached at level 61.
    return std::min(240, 120 + 10 * ((level - 1) / 5));
}

namespace {

// The plate outlines a level may use: two to start with, one more every other level.
std::vector<PlateShape> Palette(int level) {
    std::vector<std::pair<int, PlateShape>> from = {
        {1, PlateShape::Capsule},  {1, PlateShape::Rectangle}, {4, PlateShape::Bar},    {6, PlateShape::Disc},
        {8, PlateShape::Triangle}, {10, PlateShape::LShape},   {12, PlateShape::TShape}, {14, PlateShape::Ring},
        {16, PlateShape::Cross},   {18, PlateShape::UShape},   {20, PlateShape::Star},   {22, PlateShape::Zigzag}};
    std::vector<PlateShape> shapes;
    for (auto [first, shape] : from)
        if (level >= first) shapes.push_back(shape);
    return shapes;
}

// The shortest solution a hard board needs: one more move every few levels, a dozen from level 30.
int HardMoves(int level) {
    if (level < 6) return level + 1;
    // The cast drops the fraction: level 20 gives 4 + 5 = 9 moves, and level 28 already gives 12.
    if (level < 30) return std::min(12, 4 + static_cast<int>(level / 3.5));
    return 12 + (level - 30) / 18;
}

}  // namespace

void LevelCurve::Cap(LevelGoal& goal, int mostPlates, int mostMoves) {
    if (mostPlates > 0 && goal.minPlates > mostPlates) {
        // The maximum drops by as much as the minimum, which keeps the width of the range: 10 to
        // 13 capped at 6 becomes 6 to 9. It must be changed first, because the difference needs
        // the old minimum.
        goal.maxPlates -= goal.minPlates - mostPlates;
        goal.minPlates = mostPlates;
    }
    if (mostMoves > 0 && goal.minMoves > mostMoves) {
        goal.maxMoves -= goal.minMoves - mostMoves;
        goal.minMoves = mostMoves;
    }
}

LevelGoal LevelCurve::For(int level, int step) {
    LevelGoal goal;
    goal.level = level;
    goal.step = step;
    // 104729 is no multiple of 7919, so no two goals of the 100 levels and two steps share a seed.
    goal.seed = static_cast<uint64_t>(level) * 7919u + static_cast<uint64_t>(step) * 104729u;
    goal.timeLimit = TimeLimit(level, step);
    goal.shapes = Palette(level);
    goal.maxPlateLength = std::min(16.0f, 8.0f + static_cast<float>(level) * 0.25f);
    goal.minPlateLength = level < 6 ? 3.5f : 2.4f;
    double decay = std::exp(-(level - 1) / 28.0);
    if (step == 2) {
        goal.minPlates = 2 + level / 12;
        goal.maxPlates = std::min(14, goal.minPlates + 3);
        goal.minMoves = HardMoves(level);
        goal.targetWin = level < 6 ? 1.0 - 0.05 * level : 0.9 * decay;
        double cap = level >= 50 ? 0.17 : level >= 20 ? 0.40 : level >= 10 ? 0.68 : 1.0;
        // At level 50 the target is about 0.156, so the cap of 0.17 decides rather than 0.236.
        goal.maxWin = std::min(cap, goal.targetWin + 0.08);
        goal.minWin = level < 6 ? goal.targetWin - 0.12 : std::max(0.0, goal.targetWin - 0.22);
        goal.coveredFreeHole = level >= 6 || level == 3;
        goal.needDeadEnd = level >= 4;
        goal.minFreeHoles = 1;
        goal.maxFreeHoles = level == 5 ? 1 : level >= 15 ? 2 : 3;
        // The comparisons add 0 or 1 each: level 40 gets one ice screw, level 43 two and level 76
        // three.
        if (level >= ICE_FROM + 1 && level % 3 == 1) goal.obstacles.iceScrews = 1 + (level > 40) + (level > 75);
    } else {
        goal.minPlates = std::max(1, 2 + level / 25 - (level == 1));
        goal.maxPlates = goal.minPlates + 2;
        // Easy boards need about 55% of the hard board's moves: at level 30, 12 * 0.55 = 6.6
        // rounds to 7.
        goal.minMoves = std::max(2, static_cast<int>(std::lround(HardMoves(level) * 0.55)));
        goal.targetWin = 0.97 * std::exp(-(level - 1) / 110.0);
        goal.maxWin = std::min(1.0, goal.targetWin + 0.08);
        goal.minWin = std::max(0.0, goal.targetWin - 0.15);
        goal.coveredFreeHole = level == 3 || (level >= 10 && level % 2 == 0);
        goal.needDeadEnd = level >= 20;
        goal.minFreeHoles = 1;
        goal.maxFreeHoles = 3;
        if (level == ICE_FROM || (level > ICE_FROM && level % 5 == 2)) goal.obstacles.iceScrews = 1;
    }
    goal.maxMoves = goal.minMoves + 8;
    goal.sharedPin = level == 2;
    goal.tutorial = level == 1 && step == 1;
    switch (level) {
        case 1: goal.idea = "a plate falls once its last screw is out"; break;
        case 2: goal.idea = "one screw can hold two plates"; break;
        case 3: goal.idea = "a hole under a plate opens when the plate falls"; break;
        case 4: goal.idea = "a plate left on one screw swings and can cover holes"; break;
        case 5: goal.idea = "with one free hole, each move frees the next"; break;
        default: break;
    }
    // This has to follow the step branch, which has already set wider plate ranges for level 1.
    if (level == 1) {
        goal.minPlates = step == 1 ? 1 : 2;
        goal.maxPlates = step == 1 ? 2 : 3;
    }
    if (level == 5) goal.maxFreeHoles = 1;
    return goal;
}

}  // namespace levels
