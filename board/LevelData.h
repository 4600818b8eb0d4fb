#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"
#include "engine/json/JsonRecordFwd.h"

// One entry of a built-in list: an id and its board file under assets/levels/.
struct LevelData {
    int id = 0;
    std::string level;
};
JSON_RECORD_DECLARE(LevelData)

// The built-in board list of one step (assets/levels/step1.json, step2.json); the position in the list
// is the board index of a level.
struct LevelDataScriptable {
    std::vector<LevelData> allLevels;

    static constexpr const char* STEP1_FILE = "levels/step1.json";
    static constexpr const char* STEP2_FILE = "levels/step2.json";

    // The shipped list of a step, read once (an unreadable list is empty, logged).
    static const LevelDataScriptable& Stage(LevelStepType step);
    static LevelDataScriptable Load(const std::string& relativePath);
    // The board at a position, loaded once and kept; none (logged) when it is missing or refused.
    LevelAsset GetBoard(int index) const;
    int Count() const { return static_cast<int>(allLevels.size()); }
    // Forgets the lists and boards read so far (tests, tools).
    static void Reset();
};
JSON_RECORD_DECLARE(LevelDataScriptable)
