/*
 * Computes what a board of a given level and step must be like. LevelCurve::For starts from a
 * default LevelSpec, fills the fields shared by both steps, takes either the hard or the easy
 * branch, and finishes with the values that depend on the branch's results or on single early
 * levels. Palette and HardMoves are its helpers, and Cap trims a spec that For has returned. No
 * state is kept between calls.
 */
#include "tools/levels/LevelSpec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levels {

std::string ObstacleSpec::Text() const {
    std::string text;
    auto add = [&text](int n, const char* name) {
        if (n <= 0) return;
        // The comma goes in only once something has been written, giving for example "ice screws
        // 2, keys 1".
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

std::string LevelSpec::FileName() const {
    char name[32];
    std::snprintf(name, sizeof(name), "step%d_%03d.json", step, level);
    return name;
}

// Steps other than 1 take the long limits, while For treats steps other than 2 as easy, so callers
// should pass only 1 or 2.
int LevelCurve::TimeLimit(int level, int step) {
    if (step == 1) return level <= 20 ? 60 : level <= 50 ? 70 : level <= 80 ? 80 : 90;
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
    if (level < 30) return std::min(12, 4 + static_cast<int>(level / 3.5));
    // One more move every 18 levels: 12 at level 30, 13 at level 48 and 15 at level 100.
    return 12 + (level - 30) / 18;
}

}  // namespace

void LevelCurve::Cap(LevelSpec& spec, int mostPlates, int mostMoves) {
    // A limit of 0 switches this half off, and a minimum already at or under the limit is left as
    // it is. The limit applies to the minimum, so the range may still reach above it.
    if (mostPlates > 0 && spec.minPlates > mostPlates) {
        spec.maxPlates -= spec.minPlates - mostPlates;
        spec.minPlates = mostPlates;
    }
    if (mostMoves > 0 && spec.minMoves > mostMoves) {
        spec.maxMoves -= spec.minMoves - mostMoves;
        spec.minMoves = mostMoves;
    }
}

LevelSpec LevelCurve::For(int level, int step) {
    LevelSpec spec;
    spec.level = level;
    spec.step = step;
    spec.seed = static_cast<uint64_t>(level) * 7919u + static_cast<uint64_t>(step) * 104729u;
    spec.timeLimit = TimeLimit(level, step);
    spec.shapes = Palette(level);
    // Grows by a quarter unit per level and stops at 16 from level 32 on.
    spec.maxPlateLength = std::min(16.0f, 8.0f + static_cast<float>(level) * 0.25f);
    spec.minPlateLength = level < 6 ? 3.5f : 2.4f;
    double decay = std::exp(-(level - 1) / 28.0);
    if (step == 2) {
        spec.minPlates = 2 + level / 12;
        spec.maxPlates = std::min(14, spec.minPlates + 3);
        spec.minMoves = HardMoves(level);
        // Level 4 aims at 1.0 - 0.2 = 0.8 and so accepts rates from 0.68 to 0.88.
        spec.targetWin = level < 6 ? 1.0 - 0.05 * level : 0.9 * decay;
        double cap = level >= 50 ? 0.17 : level >= 20 ? 0.40 : level >= 10 ? 0.68 : 1.0;
        spec.maxWin = std::min(cap, spec.targetWin + 0.08);
        spec.minWin = level < 6 ? spec.targetWin - 0.12 : std::max(0.0, spec.targetWin - 0.22);
        spec.coveredFreeHole = level >= 6 || level == 3;
        spec.needDeadEnd = level >= 4;
        spec.minFreeHoles = 1;
        spec.maxFreeHoles = level == 5 ? 1 : level >= 15 ? 2 : 3;
        // The first hard board with ice is level 13, one after the easy board of level 12, which
        // fits the report's check that easy boards show an obstacle first.
        if (level >= ICE_FROM + 1 && level % 3 == 1) spec.obstacles.iceScrews = 1 + (level > 40) + (level > 75);
    } else {
        // The comparison takes one plate off at level 1 only; level 25 asks for 3 and level 100
        // for 6.
        spec.minPlates = std::max(1, 2 + level / 25 - (level == 1));
        spec.maxPlates = spec.minPlates + 2;
        spec.minMoves = std::max(2, static_cast<int>(std::lround(HardMoves(level) * 0.55)));
        spec.targetWin = 0.97 * std::exp(-(level - 1) / 110.0);
        spec.maxWin = std::min(1.0, spec.targetWin + 0.08);
        spec.minWin = std::max(0.0, spec.targetWin - 0.15);
        spec.coveredFreeHole = level == 3 || (level >= 10 && level % 2 == 0);
        spec.needDeadEnd = level >= 20;
        spec.minFreeHoles = 1;
        spec.maxFreeHoles = 3;
        if (level == ICE_FROM || (level > ICE_FROM && level % 5 == 2)) spec.obstacles.iceScrews = 1;
    }
    // This reads minMoves, so it has to come after the branch that sets it.
    spec.maxMoves = spec.minMoves + 8;
    spec.sharedPin = level == 2;
    spec.tutorial = level == 1 && step == 1;
    switch (level) {
        case 1: spec.idea = "a plate falls once its last screw is out"; break;
        case 2: spec.idea = "one screw can hold two plates"; break;
        case 3: spec.idea = "a hole under a plate opens when the plate falls"; break;
        case 4: spec.idea = "a plate left on one screw swings and can cover holes"; break;
        case 5: spec.idea = "with one free hole, each move frees the next"; break;
        default: break;
    }
    if (level == 1) {
        spec.minPlates = step == 1 ? 1 : 2;
        spec.maxPlates = step == 1 ? 2 : 3;
    }
    // Repeats the limit for both steps, since the easy branch has set 3.
    if (level == 5) spec.maxFreeHoles = 1;
    return spec;
}

}  // namespace levels
