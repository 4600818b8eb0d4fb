#pragma once

#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"

struct LevelRemoteConfigModel;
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
    // The swap the level flow asks for, with the game's own source lists (LevelStepSource).
    static LevelAsset CheckLevelConfig(LevelAsset level, int levelIndex, LevelStepType levelStepType,
                                       const ListLevelRemoteConfigData& levelConfig);
    // The replacement boards of a step: every shipped board of that step's built-in list, under the id
    // the list gives it. Boards that cannot be read are left out (the list logs them).
    static BaseGame::ListLevelStepAssetData LevelStepSource(LevelStepType step);

private:
    static const LevelRemoteConfigModel* FindRecord(const ListLevelRemoteConfigData& levelConfig, int levelIndex);
};
