#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"

// One entry of a built-in step list: an id and its board file under assets/levels/.
struct LevelStageEntry {
    int id = 0;
    std::string level;
    bool operator==(const LevelStageEntry&) const = default;
};
JSON_RECORD_DECLARE(LevelStageEntry)

// The built-in board list of one step, as data (assets/levels/step1.json, step2.json); the position in
// the list is the board index of a level. The board folder reads the same files and loads the boards.
struct LevelStageData {
    std::vector<LevelStageEntry> allLevels;

    static constexpr const char* STEP1_FILE = "levels/step1.json";
    static constexpr const char* STEP2_FILE = "levels/step2.json";
    static constexpr const char* BOARD_FOLDER = "levels/";

    // The list in that file; a missing or malformed file is logged and gives an empty list.
    static LevelStageData Load(const std::string& relativePath);
    // Whether the entry at that position names a board file that ships.
    bool HasBoard(size_t index) const;
    int Count() const { return static_cast<int>(allLevels.size()); }
};
JSON_RECORD_DECLARE(LevelStageData)
