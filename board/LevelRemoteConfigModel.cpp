/*
 * Ties the remote level records to their JSON field names and fills one from a spreadsheet row,
 * taking the values over without range checks.
 */
#include "board/LevelRemoteConfigModel.h"

#include "board/LevelConfigExcelData.h"
#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(LevelRemoteConfigModel, level, step1, step2, step1Time, step2Time)
JSON_RECORD_DEFINE(ListLevelRemoteConfigData, levelConfig)

void LevelRemoteConfigModel::CopyFromExcelData(const LevelConfigExcelData& row) {
    level = row.level;
    step1 = row.step1;
    step2 = row.step2;
    step1Time = row.step1Time;
    step2Time = row.step2Time;
}
