#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"

class Level;
struct LevelData;

// One step of the authoring catalogue: the board, its hint picture, rate and obstacle classes.
struct LevelStepModelData {
    int step = 0;  // 0 for step 1, 1 for step 2
    LevelAsset levelPrefab;
    std::string hint;  // sprite id
    LevelRate levelRate = LevelRate::Notset;
    std::vector<LevelType> listLevelType;

    // Adds the obstacle classes found on the board, in the fixed order key, ice, move bomb, timer bomb.
    void CheckLevelType(const LevelPrefab& board);
    // "Normal" for no class, otherwise the class names joined with "#".
    std::string GetLevelType() const;
};

struct LevelStepAssetData {
    int id = 0;
    LevelStepModelData stepAssetData;
};

struct LevelModelData {
    int id = 0;
    LevelRate levelRate = LevelRate::Notset;
    std::optional<LevelStepModelData> step1Data;
    std::optional<LevelStepModelData> step2Data;

    void CheckStep1Data(const LevelData& entry);
    void CheckStep2Data(const LevelData& entry);

private:
    void CheckStepData(std::optional<LevelStepModelData>& data, int step, const LevelData& entry);
};

namespace BaseGame {

// Replacement step boards found by id.
struct ListLevelStepAssetData {
    std::vector<LevelStepAssetData> listLevelStepAssetData;
    const LevelStepAssetData* GetLevelStepWithID(int id) const;
};

struct ListLevelAssetData {
    std::vector<LevelModelData> listLevelModelData;
    const LevelModelData* GetLevelWithID(int id) const;
};

}  // namespace BaseGame
