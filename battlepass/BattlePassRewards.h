#pragma once

#include <string>
#include <vector>

#include "foundation/RewardTypes.h"

// What the pass's claims share: the grant, the token fly to the nearest counter, the counters of the
// screen beneath and the "masterpass" event.
namespace BattlePassRewards {

// Arms the fly of one currency (count and flag on the game manager) and routes it to the pass popup's
// counter when `popupCounters` and the popup is open, else the game screen's, else the home screen's;
// `startFly` then flies it. Other reward types fly nothing.
void ClaimItemAnim(RewardType rewardType, int numb, bool popupCounters, bool startFly);
void Grant(const std::vector<RewardUnit>& rewards, const std::string& placement);
// The game screen's counters and shop, else the home screen's shop, show the balances.
void UpdateScreenCounters();
// "masterpass" with the player's level and the pass's season; a failure is logged and dropped.
void SendMasterPassEvent(const std::string& name, int value, const std::string& cash, const std::string& type);
// "TICKET", "SILVER_TICKET", "GOLDEN_SCREW"...
std::string RewardName(RewardType type);

}  // namespace BattlePassRewards
