/*
 * Registers all twelve save-state fields with the JSON record macro, under their member names.
 */
#include "battlepass/BattlePassSaveModel.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(BattlePassSaveModel, season, numbPoint, seasonPoint, totalPoint, passID, status, freeBonusClaimed,
                   vipBonusClaimed, buyVipPass, claimBonusBank, startDate, cycle)
