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

}  // namespace

int GameManager::VipToday() {
    return GameConst::DaysSince1970(isOnTime ? GetTimeLocal() : engine::Clock::Device().Now());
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
    VipInfo row(type, length, reward);
    row.timeSub = today;
    row.timeEnd = today + length;
    row.remainDay = length;
    row.dayClaimed = 0;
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
