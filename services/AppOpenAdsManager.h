#pragma once

#include <source_location>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"

namespace engine {
class Routine;
}
namespace platform {
class AppOpenAd;
}

// Shows an app-open ad when the player returns after a while in the background, when the ad gate
// allows. Keeps one ad loaded with back-off retries. Kept across scenes; later copies destroy themselves.
class AppOpenAdsManager : public engine::Component {
public:
    static inline engine::Ref<AppOpenAdsManager> Instance;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static AppOpenAdsManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<AppOpenAdsManager>(Instance, where);
    }
    // The live instance without a report, where its absence is normal.
    static AppOpenAdsManager* Peek() { return Instance.get(); }

    std::string AD_UNIT_ID;  // the setting "ads.app_open_unit"
    std::shared_ptr<platform::AppOpenAd> ad;
    bool isShowingAd = false;
    // When the game last went to the background; the earliest date until then.
    engine::DateTime switchAppsTime{std::numeric_limits<int64_t>::min()};
    bool dropAOA = false;
    engine::Coroutine i_ShowAOA;
    bool _isLoading = false;
    int _timeLoad = 0;
    // Real seconds after a show without a close or failure report before isShowingAd is cleared.
    float showWatchdogSeconds = 60;

    static constexpr const char* KEY_FIRST_IN_GAME = "FirstInGame";

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

    void Setup();
    bool IsSetup() const { return setupDone; }
    void ShowAOA();
    void LoadAd();
    void ShowAdIfAvailable();
    void DropShowAOA();
    bool IsAdAvailable() const { return ad != nullptr; }

    // Seconds from switchAppsTime to now; infinite when no departure was recorded.
    double SecondsAway(const engine::DateTime& now) const;
    // Requests the service refused, for tests and logs.
    bool RequestAllowed() const;

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const std::string& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(double valueUsd);

private:
    engine::Routine ShowAOARoutine();
    engine::Routine Watchdog(uint64_t show);
    void OnApplicationResume();

    bool setupDone = false;
    bool retryPending = false;
    uint64_t showCount = 0;  // the watchdog acts only for the show it was started for
};
