#pragma once

#include <vector>

// A pool of level ids; nothing reads one yet.
struct LevelPoolScriptable {
    std::vector<int> allLevels;
};
