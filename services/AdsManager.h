#pragma once

#include <source_location>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"
#include "foundation/IAdsManager.h"

namespace engine {
class GameObject;
class Routine;
}  // namespace engine

// The ad gate: the one entry for every ad request. It refuses what ads removed, a VIP pass or a
// marketing build rule out, hands the rest to MediationManager, owns the input-blocking panel, the two
// seconds-since-last-ad timers and the share offered in place of a rewarded ad. Kept across scenes;
// later copies destroy themselves.
class AdsManager : public engine::Component, public IAdsManager {
public:
    static inline engine::Ref<AdsManager> Ins;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static AdsManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<AdsManager>(Ins, where);
    }
    // The live instance without a report, where its absence is normal.
    static AdsManager* Peek() { return Ins.get(); }
    static inline bool isNoAds = false;  // ads removed for this run; seeded from the save record
    bool isMkt = false;                  // marketing build: no ad is shown, rewarded requests succeed at once

    float timeWatchAds = 15;
    float timeWatchAdsInter = 15;
    float _timeWatchAds = 0;
    float _timeWatchAdsInter = 0;
    bool _isAdsSetupDone = false;
    // Full-screen panel that swallows touches; built at wake-up when the scene gives none.
    engine::Ref<engine::GameObject> panelBlockControl;

    float AOAWaitTime = 5;
    bool AOA_FirstOpen = false;
    bool AOA_SessionStart = true;
    bool AOA_SwitchApps = true;
    int64_t AOA_SwitchApps_Seconds = 20;

    // Longest wait for an interstitial to report its end before the gate finishes it itself (real seconds).
    float interstitialTimeout = 90;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // onFinish runs exactly once: after the ad, when it is refused or when none can be shown.
    void ShowInterstitial(std::string placement, std::function<void()> onFinish);
    // onSuccess runs only when the reward was earned, onFail otherwise (either may be empty).
    void ShowRewardedAd(std::string nameEvent, std::function<void()> onSuccess, std::function<void()> onFail);
    void ShowBanner() override;
    void HideBanner() override;
    // The gate last let the banner show (the wrapper may still refuse it).
    bool IsBannerShowing() const;
    void ShowMREC();
    void HideMREC() override;
    void RemoveAds() override;
    void StartAds();

    void BlockControl();
    void UnlockControl();
    void HardBlockControl();
    bool IsControlBlocked() const;
    void ResetCondition();

    // Native share in place of a rewarded ad; both callbacks are required.
    void ShareInsteadAds(std::function<void()> onfinish, std::function<void()> onfail);
    void CheckAOAOpenGame();

    // Ads removed: the run's flag or the save record's.
    static bool AdsRemoved();
    static bool IsVip();

    static constexpr float BLOCK_SECONDS = 1.5f;
    static constexpr const char* KEY_FIRST_GAME = "FirstGame";

private:
    engine::Routine StartRoutine();
    engine::Routine InterstitialTimeout(std::shared_ptr<bool> done, std::function<void()> finish, uint64_t request);
    engine::Routine ShareRoutine(std::function<void()> onfinish, std::function<void()> onfail);
    void BuildBlockPanel();
    void PlaceServiceManagers();
    // isMkt from the setting "ads.marketing_build", honoured only in a development build.
    void ReadMarketingSwitch();
    void SetPanelVisible(bool visible);

    bool bannerShowing = false;
    uint64_t blockGeneration = 0;  // each BlockControl's own hide ends only its own panel
    uint64_t interstitialRequest = 0;
};
