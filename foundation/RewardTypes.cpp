/*
 * Gives RewardUnit its JSON text form, from its type and quantity.
 */
#include "foundation/RewardTypes.h"

#include "engine/json/JsonRecord.h"

JSON_TEXT_RECORD_DEFINE(RewardUnit, rewardType, quantity)
