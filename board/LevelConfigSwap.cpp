#include "board/LevelConfigSwap.h"

#include "foundation/LevelRemoteConfigModel.h"
#include "board/LevelStepRecords.h"

LevelAsset LevelConfigSwap::CheckLevelConfig(LevelAsset level, int levelIndex, LevelStepType levelStepType,
                                             const ListLevelRemoteConfigData& levelConfig,
                                             const BaseGame::ListLevelStepAssetData& levelStep1Source,
                                             const BaseGame::ListLevelStepAssetData& levelStep2Source) {
    const LevelRemoteConfigModel* record = nullptr;
    for (const auto& r : levelConfig.levelConfig)
        if (r.level == levelIndex) {
            record = &r;
            break;
        }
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
    if (!source || id <= 0) return level;
    const LevelStepAssetData* entry = source->GetLevelStepWithID(id);
    if (!entry || !entry->stepAssetData.levelPrefab) return level;
    return entry->stepAssetData.levelPrefab;
}
