/*
 * Lists, for each configuration record, the members its JSON form carries, completing the
 * declarations in the header.
 */
#include "foundation/GameConfigRecords.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(Level_PlayTime, level, timePlay)
JSON_RECORD_DEFINE(Level_PlayTime_Class, playTime)
JSON_RECORD_DEFINE(Exchange_Config, silver_exchange, silver_exchange_gold, ticket_exchange, ticket_exchange_gold)
JSON_RECORD_DEFINE(LevelPair, levelID, indexLevelID)
