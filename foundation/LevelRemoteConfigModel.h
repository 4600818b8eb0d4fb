#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// For one level number: replacement boards by id for each step (0 or less keeps the board) and step
// time limits in seconds (0 or less keeps the configured limit).
struct LevelRemoteConfigModel {
    int level = 0;  // 1-based level number
    int step1 = 0;
    int step2 = 0;
    int step1Time = 0;
    int step2Time = 0;
    bool operator==(const LevelRemoteConfigModel&) const = default;
    // Copies the five fields by name from a spreadsheet row (LevelConfigExcelData declares them in
    // another order).
    template <class Row>
    void CopyFromExcelData(const Row& row) {
        level = row.level;
        step1 = row.step1;
        step2 = row.step2;
        step1Time = row.step1Time;
        step2Time = row.step2Time;
    }
};
JSON_RECORD_DECLARE(LevelRemoteConfigModel)

// The remote record "level_config_data_editor".
struct ListLevelRemoteConfigData {
    std::vector<LevelRemoteConfigModel> levelConfig;
};
JSON_RECORD_DECLARE(ListLevelRemoteConfigData)
