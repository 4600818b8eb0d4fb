/*
 * Loads a step's board list from JSON and checks whether an entry's board file can be found.
 */
#include "foundation/LevelStageData.h"

#include "engine/assets/Assets.h"
#include "foundation/DataFiles.h"

JSON_RECORD_DEFINE(LevelStageEntry, id, level)
JSON_RECORD_DEFINE(LevelStageData, allLevels)

LevelStageData LevelStageData::Load(const std::string& relativePath) {
    LevelStageData list;
    DataFiles::Load(relativePath, list);
    return list;
}

bool LevelStageData::HasBoard(size_t index) const {
    // The index is unsigned, so a negative level index converted to it becomes huge and is refused
    // here too.
    if (index >= allLevels.size()) return false;
    const std::string& file = allLevels[index].level;
    // A bare file name inside the board folder.
    if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos) return false;
    return engine::Assets::Resolve(BOARD_FOLDER + file).has_value();
}
