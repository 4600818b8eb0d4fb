#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class GameObject;
class Routine;
class Text;
class Transform;
}  // namespace engine
class DailyRewardCard;
class LoadingAdsControl;

// The seven-day login reward: one card a day, and one extra ticket a day for a rewarded ad.
class PopupDaily : public HomeLeastPopup {
public:
    std::vector<engine::Ref<DailyRewardCard>> allDailyCards;
    engine::Ref<engine::GameObject> claimGO;
    engine::Ref<engine::GameObject> claimAdsGO;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<engine::Button> claimAdsBtn;
    engine::Ref<engine::GameObject> btGreyAds;
    engine::Ref<engine::GameObject> extraNoti;
    engine::Ref<engine::GameObject> day5Normal, day6Normal, day5Reset, day6Reset;
    engine::Ref<engine::Text> coinText;
    int baseCoin = 0;
    engine::Ref<LoadingAdsControl> loadingAdsControl;
    bool checkAfterClose = false;

    void OnEnable() override;
    void Claim();
    void ClaimAds();
    void Close() override;
    void UpdateCoin(int increase);
    void BlockClaim() {}
    // Today's day number by the home screen's clock.
    int Today() const;
    static PopupDaily* Create(engine::Transform* parent);

private:
    void RefreshButtons();
    void WatchAds();
    void RequestAd();
    void OnAdWatched();
    engine::Routine WaitForAd();
};
