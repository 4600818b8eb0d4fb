/*
 * Keeps one app-open ad in memory and shows it on request or when the player comes back to the
 * game. ShowAOA checks whether ads are allowed, then a routine waits a limited time for a load and
 * hands over to ShowAdIfAvailable, which applies the gate's timers. A close, a failure or the
 * watchdog drops the used ad and loads the next. isShowingAd blocks overlapping shows, while
 * showCount lets delayed work recognise that its show has ended.
 */
#include "services/AppOpenAdsManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/Timer.h"
#include "platform/AdServices.h"
#include "platform/IAppOpenService.h"
#include "services/AdsManager.h"
#include "services/MediationManager.h"

namespace {
// Must equal the initial value of switchAppsTime in the header, since SecondsAway compares the two
// to detect that no departure was recorded.
constexpr int64_t NO_TIME = std::numeric_limits<int64_t>::min();
}

void AppOpenAdsManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    AD_UNIT_ID = engine::Settings::GetString("ads.app_open_unit", AD_UNIT_ID);
    showWatchdogSeconds = engine::Settings::GetFloat("ads.app_open_watchdog_seconds", showWatchdogSeconds);
}

void AppOpenAdsManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void AppOpenAdsManager::Setup() {
    // Set before Initialize is called, so repeated calls start the service once per instance.
    if (setupDone) return;
    setupDone = true;
    engine::Ref<AppOpenAdsManager> self(this);
    platform::AdServices::AppOpen().Initialize([self] {
        if (self) self->LoadAd();
    });
}

void AppOpenAdsManager::LoadAd() {
    // Allows one ad and one load at a time. Code that wants a fresh ad must therefore clear ad
    // first, or this returns without loading.
    if (ad || _isLoading) return;
    _isLoading = true;
    engine::Ref<AppOpenAdsManager> self(this);
    platform::AdServices::AppOpen().Load(
        AD_UNIT_ID, platform::IAppOpenService::Orientation::Portrait,
        [self](std::shared_ptr<platform::AppOpenAd> loaded, const std::string& error) {
            if (!self) return;
            self->_isLoading = false;
            if (!loaded) {
                // Counts failures in a row and feeds RetryDelay; a successful load sets it back to
                // 0.
                self->_timeLoad += 1;
                engine::Log::Info("Ads: app-open load failed: " + error);
                // ShowAOARoutine can start a load while a retry is waiting. If that load fails
                // too, the count rises but the waiting timer stays as it was.
                if (self->retryPending) return;  // one retry timer at a time
                self->retryPending = true;
                Timer::Schedule(self.get(), MediationManager::RetryDelay(self->_timeLoad), [self] {
                    if (!self) return;
                    // Cleared before loading, so a failure of this attempt can schedule the next
                    // retry.
                    self->retryPending = false;
                    self->LoadAd();
                });
                return;
            }
            self->ad = std::move(loaded);
            self->_timeLoad = 0;
        });
}

bool AppOpenAdsManager::RequestAllowed() const {
    if (AdsManager::isNoAds) return false;
    if (const AdsManager* ads = AdsManager::Get(); ads && ads->isMkt) return false;
    if (const DataManager::Data* data = DataManager::Record()) {
        // An exact match: level 3 is refused, while 2 and 4 pass. Without a record this test is
        // skipped and only the VIP check remains.
        if (data->level == 3 || data->isNoAds) return false;
    }
    const GameManager* game = GameManager::Get();
    return !(game && game->isVip);
}

// A refused request leaves a wait already running alone; an allowed one replaces it, so two waits
// never compete to show the same ad.
void AppOpenAdsManager::ShowAOA() {
    if (!RequestAllowed()) return;
    if (i_ShowAOA) StopCoroutine(i_ShowAOA);
    i_ShowAOA = StartCoroutine(ShowAOARoutine());
}

// The wait is the routine's own: a stopped routine leaves nothing behind that could write into it.
engine::Routine AppOpenAdsManager::ShowAOARoutine() {
    LoadAd();
    // Only a drop made after this point counts, so an old DropShowAOA cannot cancel a new request.
    dropAOA = false;
    const AdsManager* ads = AdsManager::Get();
    const float waitTime = ads ? ads->AOAWaitTime : 5.0f;
    float waited = 0;
    // An ad already loaded skips the wait. If the time runs out first, ShowAdIfAvailable finds no
    // ad and returns, and a load that completes later is kept for the next request.
    while (!ad && waited < waitTime) {
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime;
    }
    if (!dropAOA) ShowAdIfAvailable();
}

void AppOpenAdsManager::DropShowAOA() {
    if (i_ShowAOA) StopCoroutine(i_ShowAOA);
    i_ShowAOA = engine::Coroutine();
    dropAOA = true;
}

void AppOpenAdsManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd) return;
    AdsManager* ads = AdsManager::Get();
    // Both timers must have reached their limits: with limits of 15, values of 20 and 10 are
    // refused. The ad stays loaded for a later try.
    if (ads && (ads->_timeWatchAds < ads->timeWatchAds || ads->_timeWatchAdsInter < ads->timeWatchAdsInter)) return;
    if (const MediationManager* mediation = MediationManager::Get(); mediation && mediation->showingVideoAds) return;

    engine::Ref<AppOpenAdsManager> self(this);
    // Handlers are attached before Show, which may report before it returns.
    ad->OnAdPaid = [](double valueUsd) { engine::Log::Info("Ads: app-open paid " + MediationManager::RevenueText(valueUsd)); };
    ad->OnAdImpressionRecorded = [] { engine::Log::Info("Ads: app-open impression"); };
    ad->OnAdClicked = [] { engine::Log::Info("Ads: app-open clicked"); };
    ad->OnAdFullScreenContentOpened = [self] {
        if (self) self->HandleAdDidPresentFullScreenContent();
    };
    ad->OnAdFullScreenContentClosed = [self] {
        if (self) self->HandleAdDidDismissFullScreenContent();
    };
    ad->OnAdFullScreenContentFailed = [self](const std::string& error) {
        if (self) self->HandleAdFailedToPresentFullScreenContent(error);
    };
    if (ads) ads->UnlockControl();
    // Set before Show rather than on the opened report, so a second request is refused meanwhile
    // and a failure reported inside Show can still clear it.
    isShowingAd = true;
    const uint64_t show = ++showCount;
    StartCoroutine(Watchdog(show));
    auto shown = ad;  // the handlers may drop `ad` while Show runs
    shown->Show();
}

// Clears a showing flag that no close or failure report came to clear.
engine::Routine AppOpenAdsManager::Watchdog(uint64_t show) {
    co_await engine::WaitForSecondsRealtime(showWatchdogSeconds);
    // Example: show 1 closes and showCount becomes 2, so its watchdog wakes, sees 1 != 2 and
    // leaves any newer show alone.
    if (show != showCount || !isShowingAd) co_return;
    engine::Log::Warning("Ads: app-open ad reported no close; showing flag cleared");
    isShowingAd = false;
    ad = nullptr;
    if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
    LoadAd();
}

void AppOpenAdsManager::HandleAdDidPresentFullScreenContent() {
    isShowingAd = true;
    // Lowers a panel raised between the request and the opening.
    if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
}

void AppOpenAdsManager::HandleAdDidDismissFullScreenContent() {
    ++showCount;  // the watchdog of this show has nothing left to do
    ad = nullptr;
    LoadAd();
    const uint64_t show = showCount;
    engine::Ref<AppOpenAdsManager> self(this);
    // The flag stays set for 3 seconds after the close, so the resume that can follow a
    // full-screen ad does not open another. The count is compared so that only this close clears
    // it.
    Timer::Schedule(this, 3, [self, show] {
        if (self && self->showCount == show) self->isShowingAd = false;
    });
    if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
}

void AppOpenAdsManager::HandleAdFailedToPresentFullScreenContent(const std::string& error) {
    engine::Log::Info("Ads: app-open failed to open: " + error);
    ++showCount;
    ad = nullptr;
    LoadAd();
    // Cleared at once, without the 3 seconds used after a close, as the ad did not open.
    isShowingAd = false;
    // Restarts the time away: a resume 2 seconds after the failure measures 2, below the default
    // 20, and asks for no ad.
    switchAppsTime = engine::Clock::Device().Now();
    if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
}

void AppOpenAdsManager::HandleAdDidRecordImpression() { engine::Log::Info("Ads: app-open impression"); }

void AppOpenAdsManager::HandlePaidEvent(double valueUsd) {
    engine::Log::Info("Ads: app-open paid " + MediationManager::RevenueText(valueUsd));
}

// Infinity passes any minimum, so a resume without a recorded pause counts as a long absence.
// Testing the marker first also avoids subtracting the smallest int64, which could overflow.
double AppOpenAdsManager::SecondsAway(const engine::DateTime& now) const {
    if (switchAppsTime.ms == NO_TIME) return std::numeric_limits<double>::infinity();
    return now.SecondsSince(switchAppsTime);
}

void AppOpenAdsManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        switchAppsTime = engine::Clock::Device().Now();
        return;
    }
    OnApplicationResume();
}

void AppOpenAdsManager::OnApplicationResume() {
    MediationManager* mediation = MediationManager::Get();
    const bool watchingRewarded = mediation && mediation->showingVideoAds;
    const AdsManager* ads = AdsManager::Get();
    const bool switchApps = ads ? ads->AOA_SwitchApps : true;
    const double least = ads ? static_cast<double>(ads->AOA_SwitchApps_Seconds) : 20.0;
    // With the default minimum, 19 seconds away shows nothing and 20 does. Until the FirstInGame
    // key exists, returning shows no ad.
    if (!watchingRewarded && switchApps && !isShowingAd &&
        SecondsAway(engine::Clock::Device().Now()) >= least && engine::PlayerPrefs::HasKey(KEY_FIRST_IN_GAME))
        ShowAOA();
    // Cleared only after it was read above, so the return from a video is not taken for a
    // comeback, while the next return is judged normally.
    if (mediation && mediation->showingVideoAds) mediation->showingVideoAds = false;
}
