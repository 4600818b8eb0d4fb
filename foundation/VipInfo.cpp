/*
 * Defines the JSON text form of VipInfo from its seven listed fields.
 */
#include "foundation/VipInfo.h"

#include "engine/json/JsonRecord.h"

JSON_TEXT_RECORD_DEFINE(VipInfo, viptype, timeLong, timeSub, timeEnd, remainDay, dayClaimed, reward)
