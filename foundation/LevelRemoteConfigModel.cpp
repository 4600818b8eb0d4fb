/*
 * Binds the remote level records to JSON by their field names.
 */
#include "foundation/LevelRemoteConfigModel.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(LevelRemoteConfigModel, level, step1, step2, step1Time, step2Time)
JSON_RECORD_DEFINE(ListLevelRemoteConfigData, levelConfig)
