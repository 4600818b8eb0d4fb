#include "screens/game/FormGameShared.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "foundation/UIManager.h"
#include "services/AdsManager.h"

namespace formgame {

bool InterstitialDue() {
    GameConfig* config = GameConfig::Get();
    if (!config || LevelIndex() <= 3 || config->canSkipAds) return false;
    return engine::Clock::Device().Now().SecondsSince(config->lastInterCapping) > config->cappingInter;
}

void StampInterstitial() {
    if (GameConfig* config = GameConfig::Get()) config->lastInterCapping = engine::Clock::Device().Now();
}

void LeaveTo(int scene, const char* placement) {
    if (!InterstitialDue()) {
        UIManager::GoToScene(scene);
        return;
    }
    ShowInterstitial(placement, [scene] {
        StampInterstitial();
        UIManager::GoToScene(scene);
    });
}

void ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    if (AdsManager* ads = AdsManager::Get())
        ads->ShowInterstitial(placement, std::move(onFinish));
    else if (onFinish)
        onFinish();
}

void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFail) {
    if (AdsManager* ads = AdsManager::Get()) {
        ads->ShowRewardedAd(placement, std::move(onSuccess), std::move(onFail));
        return;
    }
    engine::Log::Warning("Game screen: no ad gate for rewarded ad " + placement);
    if (onFail) onFail();
}

}  // namespace formgame
