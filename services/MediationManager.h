#pragma once

#include <source_location>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"
#include "engine/core/Math.h"

namespace engine {
class Routine;
}
namespace platform {
struct AdEvent;
struct AdInfo;
enum class AdFormat;
}  // namespace platform

// One paid impression, as the analytics hook receives it.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;  // US dollars
    std::string AdFormat;
};

// Wraps the ad-mediation service: set-up, interstitial and rewarded loads with back-off retries, the
// bottom banner, consent, and every ad callback turned into the game's reactions and reports. Kept
// across scenes; later copies destroy themselves.
class MediationManager : public engine::Component {
public:
    static inline engine::Ref<MediationManager> Ins;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static MediationManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<MediationManager>(Ins, where);
    }
    // The live instance without a report, where its absence is normal.
    static MediationManager* Peek() { return Ins.get(); }

    // Deployment settings ("ads.*" in the settings), read when the object wakes.
    std::string MediationSdkKey;
    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
    std::string InterstitialAdUnitId_IOS, RewardedAdUnitId_IOS, BannerAdUnitId_IOS;
    std::string mrecAdUnitId;

    bool isIOS = false;
    std::function<void()> OnInter_Finish;
    std::function<void()> OnRewardAds_Finish;
    std::function<void()> OnRewardAds_Fail;
    std::string interPlacement;
    std::string _rewardPlacement;
    bool recieveReward = false;
    bool showingVideoAds = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool isBannerShowing = false;

    void Awake() override;
    void OnDestroy() override;

    void Setup();
    bool IsInitialized() const { return sdkInitialized; }
    void ShowInterstitial(std::string placement, std::function<void()> OnFinish);
    void ForceShowInter(std::string placement, std::function<void()> onFinish);
    bool isRewardedVideoAvailable() const;
    void ShowRewardedAd(std::string placement, std::function<void()> OnFinish, std::function<void()> OnFail);
    void LoadInterstitial();
    void LoadRewardedAd();
    bool IsLoadInterstitial() const;
    void ShowBanner();
    void HideBanner();
    engine::Rect GetBannerHeight() const;
    void ShowMrec(std::string placement);
    void HideMrec();
    bool IsConsent() const;
    void LoadAndShowCmpFlow();
    void ResetInterPlacement();
    // Ends the interstitial request on its way (its completion runs once); the gate's time-out calls it.
    void AbandonInterstitial();
    // Ends the rewarded request on its way as failed; its own time-out calls it.
    void AbandonRewarded();

    // Longest wait for a shown rewarded ad to report its close (real seconds; setting "ads.rewarded_timeout_seconds").
    float rewardedTimeout = 120;

    // An interstitial or rewarded request is waiting for its end.
    bool IsInterstitialInFlight() const { return interInFlight; }
    bool IsRewardedInFlight() const { return rewardInFlight; }

    // Real seconds after which an unanswered load no longer holds back the next one.
    static constexpr double LOAD_ANSWER_SECONDS = 60;
    // Seconds before the next load after `failures` failed loads in a row: 2, 4, 8, 16, 16 ...
    static float RetryDelay(int failures);
    // The revenue as invariant text ("0.0125"), whatever the process locale.
    static std::string RevenueText(double revenue);
    // A revenue a report may carry: finite and not negative.
    static bool IsValidRevenue(double revenue);

    const std::string& InterUnit() const { return isIOS ? InterstitialAdUnitId_IOS : InterstitialAdUnitId; }
    const std::string& RewardUnit() const { return isIOS ? RewardedAdUnitId_IOS : RewardedAdUnitId; }
    const std::string& BannerUnit() const { return isIOS ? BannerAdUnitId_IOS : BannerAdUnitId; }

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void HandleEvent(const platform::AdEvent& event);
    void HandleInterstitial(const platform::AdEvent& event);
    void HandleRewarded(const platform::AdEvent& event);
    void HandleBanner(const platform::AdEvent& event);
    void HandleMrec(const platform::AdEvent& event);
    void OnAdRevenuePaid(const platform::AdEvent& event);
    void ScheduleInterstitialRetry();
    void ScheduleRewardedRetry();
    void ScheduleRetry(bool MediationManager::*pending, int failures, void (MediationManager::*load)());
    void FinishInterstitial();
    void FailRewarded();
    void SucceedRewarded();
    void EndRewarded(bool succeeded);
    static void RunEnd(std::function<void()> end, bool& inFlight);
    void ShowReadyInterstitial();
    engine::Routine RewardedTimeout(uint64_t request);

    static bool LoadOnItsWay(bool loading, double startedAt);
    bool StartLoad(bool& loading, double& startedAt, bool (MediationManager::*ready)() const);

    bool sdkInitialized = false;
    double interLoadStarted = 0, rewardLoadStarted = 0;
    bool setupRequested = false;
    bool interLoading = false, rewardLoading = false;
    bool interRetryPending = false, rewardRetryPending = false;
    bool interInFlight = false, rewardInFlight = false;
    bool rewardDisplayed = false;
    uint64_t rewardRequest = 0;
};
