/*
 * Lists the battle pass fields that the JSON record code handles.
 */
#include "foundation/BattlePassConfigModel.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(BattlePassConfigModel, status, levelRequest)
JSON_RECORD_DEFINE(ListBattlePassConfigData, battlePassConfig)
