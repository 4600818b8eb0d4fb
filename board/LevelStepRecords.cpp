/*
 * Derives the obstacle classes of a step from its board and looks up catalogue entries by id.
 * CheckStep1Data and CheckStep2Data load the board of a list entry, drop what was derived from a
 * different board and then collect the classes, which GetLevelType turns into text.
 */
#include "board/LevelStepRecords.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/LevelData.h"

namespace {

const char* TypeName(LevelType type) {
    switch (type) {
        case LevelType::Notset: return "Notset";
        case LevelType::Normal: return "Normal";
        case LevelType::ItemKey: return "ItemKey";
        case LevelType::ItemBomb_Move: return "ItemBomb_Move";
        case LevelType::ItemBomb_Time: return "ItemBomb_Time";
        case LevelType::ItemIceScrew: return "ItemIceScrew";
        case LevelType::ItemIceIron: return "ItemIceIron";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "Notset";
}

void AddOnce(std::vector<LevelType>& list, LevelType type) {
    if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

}  // namespace

void LevelStepModelData::CheckLevelType(const LevelPrefab& board) {
    const BoardData& data = board.data;
    bool hasIce = std::any_of(data.holes.begin(), data.holes.end(), [](const BoardHoleData& h) { return h.hasIce; });
    if (!data.keys.empty()) AddOnce(listLevelType, LevelType::ItemKey);
    if (hasIce) AddOnce(listLevelType, LevelType::ItemIceScrew);
    // Inactive bombs do not count, so a board whose bombs are all switched off gets no bomb class.
    auto anyOf = [&data](int type) {
        return std::any_of(data.bombs.begin(), data.bombs.end(),
                           [type](const BoardBombData& b) { return b.active && b.bombType == type; });
    };
    if (anyOf(1)) AddOnce(listLevelType, LevelType::ItemBomb_Move);
    if (anyOf(0)) AddOnce(listLevelType, LevelType::ItemBomb_Time);
}

std::string LevelStepModelData::GetLevelType() const {
    if (listLevelType.empty()) return "Normal";
    std::string text;
    // A board with a key and an active timer bomb reads "ItemKey#ItemBomb_Time".
    for (size_t i = 0; i < listLevelType.size(); ++i) {
        if (i) text += "#";
        text += TypeName(listLevelType[i]);
    }
    return text;
}

void LevelModelData::CheckStep1Data(const LevelData& entry) { CheckStepData(step1Data, 0, entry); }

void LevelModelData::CheckStep2Data(const LevelData& entry) { CheckStepData(step2Data, 1, entry); }

void LevelModelData::CheckStepData(std::optional<LevelStepModelData>& data, int step, const LevelData& entry) {
    if (!data) data = LevelStepModelData{};
    data->step = step;
    LevelDataScriptable list;
    list.allLevels.push_back(entry);
    LevelAsset board = list.GetBoard(0);
    // Compares the asset pointers, not the contents. For an unchanged board the classes are kept
    // and AddOnce stops them from doubling; a board that fails to load clears them.
    if (board != data->levelPrefab) {
        data->levelPrefab = board;
        levelRate = LevelRate::Notset;
        data->listLevelType.clear();
    }
    if (board) data->CheckLevelType(*board);
}

namespace BaseGame {

const LevelStepAssetData* ListLevelStepAssetData::GetLevelStepWithID(int id) const {
    // The first entry wins when ids repeat. The pointer leads into the vector, so it holds only
    // until the list changes.
    for (const auto& entry : listLevelStepAssetData)
        if (entry.id == id) return &entry;
    return nullptr;
}

const LevelModelData* ListLevelAssetData::GetLevelWithID(int id) const {
    for (const auto& entry : listLevelModelData)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace BaseGame
