#pragma once

#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"

struct ListLevelRemoteConfigData;
namespace BaseGame {
struct ListLevelStepAssetData;
}

// The per-level board swap of the per-user configuration (UserConfigManager::CheckLevelConfig): the
// replacement board of the first record for that 1-based level number, when the record names one
// (above 0) that the step's source list holds; otherwise, or on any failure, the given board.
class LevelConfigSwap {
public:
    static LevelAsset CheckLevelConfig(LevelAsset level, int levelIndex, LevelStepType levelStepType,
                                       const ListLevelRemoteConfigData& levelConfig,
                                       const BaseGame::ListLevelStepAssetData& levelStep1Source,
                                       const BaseGame::ListLevelStepAssetData& levelStep2Source);
};
