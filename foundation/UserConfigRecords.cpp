/*
 * Gives each config record its JSON conversion, through a macro that lists the fields to carry.
 */
#include "foundation/UserConfigRecords.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(UserHoleConfigData, actionID, levelNextStep)
JSON_RECORD_DEFINE(ListHoleConfigData, userHoleConfigDatas)
JSON_RECORD_DEFINE(BoosterConfigData, status, levelRequest, numbLose, timeClose)
JSON_RECORD_DEFINE(ListBoosterConfigData, boosterConfigDatas)
