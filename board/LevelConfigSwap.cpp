/*
 * Replaces a level's board with the one a configuration record names for it. The shorter
 * CheckLevelConfig finds out whether a replacement is named, builds the source list for that step
 * with LevelStepSource and hands over to the longer one, which looks the id up. Each check that
 * fails returns the board passed in.
 */
#include "board/LevelConfigSwap.h"

#include "board/LevelData.h"
#include "board/LevelStepRecords.h"
#include "board/LoadConfigLevelManager.h"
#include "foundation/LevelRemoteConfigModel.h"

// The first match wins when a level appears twice. The pointer leads into levelConfig and is good
// only as long as that list is unchanged.
const LevelRemoteConfigModel* LevelConfigSwap::FindRecord(const ListLevelRemoteConfigData& levelConfig,
                                                          int levelIndex) {
    for (const auto& r : levelConfig.levelConfig)
        if (r.level == levelIndex) return &r;
    return nullptr;
}

LevelAsset LevelConfigSwap::CheckLevelConfig(LevelAsset level, int levelIndex, LevelStepType levelStepType,
                                             const ListLevelRemoteConfigData& levelConfig,
                                             const BaseGame::ListLevelStepAssetData& levelStep1Source,
                                             const BaseGame::ListLevelStepAssetData& levelStep2Source) {
    const LevelRemoteConfigModel* record = FindRecord(levelConfig, levelIndex);
    if (!record) return level;
    int id = 0;
    const BaseGame::ListLevelStepAssetData* source = nullptr;
    if (levelStepType == LevelStepType::Step2) {
        id = record->step2;
        source = &levelStep2Source;
    } else if (levelStepType == LevelStepType::Step1) {
        id = record->step1;
        source = &levelStep1Source;
    }
    // An id of 0 or less means no replacement, and a step type matching neither branch leaves
    // source null.
    if (!source || id <= 0) return level;
    const LevelStepAssetData* entry = source->GetLevelStepWithID(id);
    if (!entry || !entry->stepAssetData.levelPrefab) return level;
    // Returned by value, so the result does not depend on the source list, which is a local in the
    // other overload.
    return entry->stepAssetData.levelPrefab;
}

LevelAsset LevelConfigSwap::CheckLevelConfig(LevelAsset level, int levelIndex, LevelStepType levelStepType,
                                             const ListLevelRemoteConfigData& levelConfig) {
    // The source lists load every board of a step, so they are built only for a record that names one.
    const LevelRemoteConfigModel* record = FindRecord(levelConfig, levelIndex);
    int id = !record ? 0 : levelStepType == LevelStepType::Step2 ? record->step2 : record->step1;
    if (id <= 0) return level;
    // Fills the slot of the step not asked for, which the longer overload does not read in that
    // case.
    const BaseGame::ListLevelStepAssetData none;
    const BaseGame::ListLevelStepAssetData source = LevelStepSource(levelStepType);
    return levelStepType == LevelStepType::Step2 ? CheckLevelConfig(level, levelIndex, levelStepType, levelConfig, none, source)
                                                 : CheckLevelConfig(level, levelIndex, levelStepType, levelConfig, source, none);
}

BaseGame::ListLevelStepAssetData LevelConfigSwap::LevelStepSource(LevelStepType step) {
    BaseGame::ListLevelStepAssetData source;
    const LevelDataScriptable& list = LoadConfigLevelManager::BuiltInList(step);
    for (int i = 0; i < list.Count(); ++i) {
        LevelAsset board = list.GetBoard(i);
        if (!board) continue;
        LevelStepModelData stepData;
        stepData.step = step == LevelStepType::Step2 ? 1 : 0;
        stepData.levelPrefab = std::move(board);
        // The same index i serves GetBoard and allLevels, so skipping an unreadable board cannot
        // pair an id with the wrong one.
        source.listLevelStepAssetData.push_back({list.allLevels[static_cast<size_t>(i)].id, std::move(stepData)});
    }
    return source;
}
