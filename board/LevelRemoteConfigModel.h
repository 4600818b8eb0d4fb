#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

struct LevelConfigExcelData;

// For one level number: replacement boards by id for each step (0 or less keeps the board) and step
// time limits in seconds (0 or less keeps the configured limit).
struct LevelRemoteConfigModel {
    int level = 0;  // 1-based level number
    int step1 = 0;
    int step2 = 0;
    int step1Time = 0;
    int step2Time = 0;
    bool operator==(const LevelRemoteConfigModel&) const = default;
    // Copies the five fields by name (the spreadsheet row declares them in another order).
    void CopyFromExcelData(const LevelConfigExcelData& row);
};
JSON_RECORD_DECLARE(LevelRemoteConfigModel)

// The remote record "level_config_data_editor".
struct ListLevelRemoteConfigData {
    std::vector<LevelRemoteConfigModel> levelConfig;
};
JSON_RECORD_DECLARE(ListLevelRemoteConfigData)
