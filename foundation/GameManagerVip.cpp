#include "foundation/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/RewardFly.h"
#include "foundation/IAdsManager.h"
#include "foundation/Seam.h"

namespace {

// A VIP pass's reward as the tuning values set it; empty without them.
const std::vector<RewardUnit>& VipRewardOf(const std::vector<RewardUnit> GameConfig::*member) {
    static const std::vector<RewardUnit> none;
    GameConfig* config = GameConfig::Get();
    return config ? config->*member : none;
}

// Day counts from stored day numbers, in 64 bits so that a stored extreme cannot wrap; 0 at least.
int ClampedDays(int64_t days) { return static_cast<int>(std::clamp<int64_t>(days, 0, INT_MAX)); }

// Unclaimed days a new grant carries over from an ended pass, at most (a damaged row cannot bring more).
constexpr int64_t MAX_CARRIED_DAYS = 366;

}  // namespace

int GameManager::VipToday() {
    // The game clock (network time once taken), never below the latest network day seen: a device clock
    // set back neither brings an ended pass back nor makes a day claimable twice.
    // Only a network day is stored: a device clock set forward must not end passes early for good.
    const int clockDay = GameConst::DaysSince1970(GetTimeLocal());
    DataManager* manager = DataManager::Peek();
    if (!manager || !manager->isLoaded) return clockDay;
    int& highest = manager->dataSaved.vipHighestDay;
    const bool networkTime = realtimeGetInternet > 0 && datetimeInternet.has_value();
    if (networkTime && clockDay > highest) highest = clockDay;
    return std::max(clockDay, highest);
}

bool GameManager::IsVipAvaiable(VipType type) {
    DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    for (const auto& vip : save->listVipInfo) {
        if (vip.viptype != type) continue;
        if (vip.timeSub == 0) return false;
        return VipToday() < vip.timeEnd;
    }
    return false;
}

int GameManager::VipRemainingDay(VipType type) {
    DataManager::Data* save = DataManager::Record();
    if (!save) return 0;
    for (const auto& vip : save->listVipInfo)
        if (vip.viptype == type) return ClampedDays(int64_t(vip.timeEnd) - VipToday() - 1);
    return 0;
}

int GameManager::CountCanClaimVip(VipType type) {
    DataManager::Data* save = DataManager::Record();
    if (!save) return 0;
    for (const auto& vip : save->listVipInfo) {
        if (vip.viptype != type) continue;
        if (vip.timeSub == 0) return 0;
        const int today = VipToday();
        if (today >= vip.timeEnd) return ClampedDays(int64_t(vip.timeLong) - vip.dayClaimed);
        return ClampedDays(int64_t(today) + 1 - vip.timeSub - vip.dayClaimed);
    }
    return 0;
}

bool GameManager::IsStillVip() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const int today = VipToday();
    for (const auto& vip : save->listVipInfo)
        if (today < vip.timeEnd) return true;
    return false;
}

void GameManager::CheckVip() {
    if (IsStillVip()) {
        if (IAdsManager* ads = Seam<IAdsManager>::Get()) ads->HideBanner();
        isVip = true;
    } else {
        isVip = false;
    }
}

void GameManager::UpdateVipStatus() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    const int today = VipToday();
    for (auto& vip : save->listVipInfo) vip.remainDay = vip.timeEnd - today;
}

void GameManager::ClaimVip(VipType type, int index, int length, const std::vector<RewardUnit>& reward) {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& list = save->listVipInfo;
    if (list.size() <= static_cast<size_t>(index)) list.resize(index + 1);
    const int today = VipToday();
    const VipInfo* old = nullptr;
    for (const auto& vip : list)
        if (vip.viptype == type) {
            old = &vip;
            break;
        }
    VipInfo row(type, length, reward);
    int64_t timeSub = today;
    int64_t timeEnd = int64_t(today) + length;
    int64_t dayClaimed = 0;
    if (old && old->timeSub != 0) {
        if (today < old->timeEnd) {
            // Bought again while it runs: the new days follow the old ones, claims and all.
            timeSub = old->timeSub;
            dayClaimed = old->dayClaimed;
            timeEnd = int64_t(old->timeEnd) + length;
        } else {
            // Bought again after it ended: the days left unclaimed stay claimable with today's.
            const int64_t unclaimed = std::min<int64_t>(ClampedDays(int64_t(old->timeLong) - old->dayClaimed), MAX_CARRIED_DAYS);
            timeSub = today - unclaimed;
        }
    }
    auto toInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    row.timeSub = toInt(timeSub);
    row.timeEnd = toInt(timeEnd);
    row.dayClaimed = toInt(dayClaimed);
    row.timeLong = toInt(timeEnd - timeSub);
    row.remainDay = toInt(timeEnd - today);
    list[index] = row;
}

void GameManager::ClaimVip3() { ClaimVip(VipType::VIP3, 0, 3, VipRewardOf(&GameConfig::rewardVip3)); }
void GameManager::ClaimVip7() { ClaimVip(VipType::VIP7, 1, 7, VipRewardOf(&GameConfig::rewardVip7)); }
void GameManager::ClaimVip30() { ClaimVip(VipType::VIP30, 2, 30, VipRewardOf(&GameConfig::rewardVip30)); }

bool GameManager::IsVip7() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    for (const auto& vip : save->listVipInfo)
        if (vip.viptype == VipType::VIP7) return vip.remainDay > 0;
    return false;
}

bool GameManager::IsVip30() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    for (const auto& vip : save->listVipInfo)
        if (vip.viptype == VipType::VIP30) return vip.remainDay > 0;
    return false;
}

bool GameManager::CanClaimVip() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const int today = VipToday();
    for (const auto& vip : save->listVipInfo)
        if (vip.timeSub != 0 && vip.dayClaimed < vip.timeLong && vip.dayClaimed < int64_t(today) + 1 - vip.timeSub)
            return true;
    return false;
}

// ---- Ad removal ----

void GameManager::OnpurchaseRemoveAdsSuccess() {
    // The saved flag removes ads in later runs; the gate's RemoveAds removes them for this one.
    if (DataManager::Data* data = DataManager::Record()) {
        data->isNoAds = true;
        data->isPurchaseIAP = true;
    }
    if (IAdsManager* ads = Seam<IAdsManager>::Get()) {
        ads->RemoveAds();
        ads->HideBanner();
        ads->HideMREC();
    }
    RewardFly::SetupStarterPackPos();
}

void GameManager::OnPurchaseRemoveAdsPack() {
    OnpurchaseRemoveAdsSuccess();
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    constexpr int PACK_SKIN = 9;
    if (data.screwSkinUnlockStatus.size() <= PACK_SKIN) data.screwSkinUnlockStatus.resize(PACK_SKIN + 1, false);
    data.screwSkinUnlockStatus[PACK_SKIN] = true;
    data.currentScrewSkin = PACK_SKIN;
}
