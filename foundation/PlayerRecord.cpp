#include "foundation/PlayerRecord.h"

#include "engine/json/JsonRecord.h"

JSON_TEXT_RECORD_DEFINE(PlayerRecord, playerID, playerLevelStart, playerLevelCurrent, playerSprite, playerCountryCode, anim)
