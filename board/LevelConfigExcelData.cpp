/*
 * Lists the fields that the configuration records carry in JSON.
 */
#include "board/LevelConfigExcelData.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(LevelConfigExcelData, level, step1Time, step2Time, step1, step2)
JSON_RECORD_DEFINE(LevelConfig, ListLevelConfig)
