#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// The player's battle-pass state, kept under its own preference key.
struct BattlePassSaveModel {
    int season = 0;
    int numbPoint = 0;
    int seasonPoint = 0;
    int totalPoint = 0;
    int passID = 0;  // current tier: the number of tiers completed
    int status = 0;  // 0 season running, 1 break days, 2 season ended with rewards still claimable
    std::vector<int> freeBonusClaimed;
    std::vector<int> vipBonusClaimed;
    int buyVipPass = 0;
    int claimBonusBank = 0;
    bool operator==(const BattlePassSaveModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassSaveModel)
