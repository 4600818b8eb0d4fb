#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"

// The player's battle-pass state, kept under its own preference key.
struct BattlePassSaveModel {
    int season = 0;       // number of the season this state belongs to, counted on the calendar below
    int numbPoint = 0;    // points inside the current tier
    int seasonPoint = 0;  // points banked this season (they fill the bonus bank)
    int totalPoint = 0;   // points banked over every season
    int passID = 0;       // current tier: the number of tiers completed
    int status = 0;       // 0 season running, 1 break days, 2 season ended with rewards still claimable
    std::vector<int> freeBonusClaimed;
    std::vector<int> vipBonusClaimed;
    int buyVipPass = 0;
    int claimBonusBank = 0;
    // The calendar `season` is counted on: the start date of season 0 ("MM/dd/yyyy HH:mm:ss") and the
    // cycle in whole days. Empty in a state stored before they were kept; the next check fills them.
    std::string startDate;
    int cycle = 0;
    bool operator==(const BattlePassSaveModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassSaveModel)
