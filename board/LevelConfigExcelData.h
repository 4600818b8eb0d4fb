#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// One spreadsheet row of the per-level configuration: time limits, then replacement board ids.
struct LevelConfigExcelData {
    int level = 0;
    int step1Time = 0;
    int step2Time = 0;
    int step1 = 0;
    int step2 = 0;
};
JSON_RECORD_DECLARE(LevelConfigExcelData)

// The spreadsheet table the remote record is made from.
struct LevelConfig {
    std::vector<LevelConfigExcelData> ListLevelConfig;
};
JSON_RECORD_DECLARE(LevelConfig)
