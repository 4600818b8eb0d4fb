/*
 * Runs the interstitial, rewarded, banner and medium rectangle ads through the mediation service.
 * Setup registers a listener and starts the SDK, whose callback begins the first loads. A show
 * request stores its completions and raises an in-flight flag; later events arrive in HandleEvent,
 * go to the handler of their format, and a close or failed display ends the request and asks for
 * the next load. Revenue events are checked and passed on to the backend, analytics and
 * attribution. The completions run last, after the state is reset, because they may ask for
 * another ad straight away.
 */
#include "services/MediationManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/Timer.h"
#include "platform/AdServices.h"
#include "platform/IAnalytics.h"
#include "platform/IAttribution.h"
#include "platform/IMediationService.h"
#include "platform/ReportingServices.h"
#include "services/AdRevenueThresholds.h"
#include "services/AdsManager.h"
#include "services/AttributionEventRegister.h"
#include "services/BackendManager.h"

namespace {

using platform::AdEvent;
using platform::AdFormat;
using Kind = platform::AdEvent::Kind;

constexpr const char* KEY_NO_ADS = "NoAds";

platform::IMediationService& Service() { return platform::AdServices::Mediation(); }

// Builds a JSON object by hand. Revenue is left unquoted so that it reads as a number, which is
// why both callers check it with IsValidRevenue first: JSON has no form for NaN or infinity.
std::string ImpressionText(const ImpressionData& data) {
    return std::string("{\"CountryCode\":\"") + data.CountryCode + "\",\"NetworkName\":\"" + data.NetworkName +
           "\",\"AdUnitIdentifier\":\"" + data.AdUnitIdentifier + "\",\"Placement\":\"" + data.Placement +
           "\",\"Revenue\":" + MediationManager::RevenueText(data.Revenue) + ",\"AdFormat\":\"" + data.AdFormat +
           "\"}";
}

}  // namespace

void MediationManager::Awake() {
    // A second manager removes its own game object and returns before it touches Ins or the
    // settings, so the first one keeps its state and its requests.
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    engine::DontDestroyOnLoad(gameObject());
    using engine::Settings;
    // The field's present value is passed as the fallback for its own setting, here and in the
    // lines below.
    MediationSdkKey = Settings::GetString("ads.sdk_key", MediationSdkKey);
    InterstitialAdUnitId = Settings::GetString("ads.interstitial_unit", InterstitialAdUnitId);
    RewardedAdUnitId = Settings::GetString("ads.rewarded_unit", RewardedAdUnitId);
    BannerAdUnitId = Settings::GetString("ads.banner_unit", BannerAdUnitId);
    InterstitialAdUnitId_IOS = Settings::GetString("ads.interstitial_unit_ios", InterstitialAdUnitId_IOS);
    RewardedAdUnitId_IOS = Settings::GetString("ads.rewarded_unit_ios", RewardedAdUnitId_IOS);
    BannerAdUnitId_IOS = Settings::GetString("ads.banner_unit_ios", BannerAdUnitId_IOS);
    mrecAdUnitId = Settings::GetString("ads.mrec_unit", mrecAdUnitId);
    rewardedTimeout = Settings::GetFloat("ads.rewarded_timeout_seconds", rewardedTimeout);
}

void MediationManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer to the manager that stays.
    if (Ins.get() == this) Ins = nullptr;
}

void MediationManager::Setup() {
    if (setupRequested) return;
    // Raised before the work and left raised when an exception is caught below, so the set-up is
    // attempted once per manager.
    setupRequested = true;
    // The callbacks hold this reference instead of a bare this, and test it, because the service
    // may call back after the manager is destroyed.
    engine::Ref<MediationManager> self(this);
    try {
        // The listener, user id and key are all handed over before InitializeSdk, so the first
        // events already find a receiver.
        Service().SetListener([self](const AdEvent& event) {
            if (self) self->HandleEvent(event);
        });
        // The attribution service's device identifier stands in for the user id.
        const DataManager::Data* data = DataManager::Record();
        // The ads.user_id setting comes first, then the saved userID, and "Player" when there is
        // no save record.
        Service().SetUserId(engine::Settings::GetString("ads.user_id", data ? data->userID : std::string("Player")));
        Service().SetSdkKey(MediationSdkKey);
        Service().InitializeSdk([self] {
            if (self) self->OnSdkInitialized();
        });
        engine::Log::Info("Ads: mediation set up, ad-revenue reports on");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Ads: mediation set-up failed: ") + e.what());
    }
}

void MediationManager::OnSdkInitialized() {
    // A repeated callback stops here, so the banner is created and StartAds is called once.
    if (sdkInitialized) return;
    // Has to be set before the calls below: both load methods return at once while it is false.
    sdkInitialized = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    if (AdsManager* ads = AdsManager::Get()) ads->StartAds();
}

void MediationManager::InitializeInterstitialAds() { LoadInterstitial(); }
void MediationManager::InitializeRewardedAds() { LoadRewardedAd(); }

void MediationManager::InitializeBannerAds() {
    Service().CreateBanner(BannerUnit(), platform::IMediationService::BannerPosition::BottomCenter);
    Service().SetBannerExtraParameter(BannerUnit(), "adaptive_banner", "true");
    Service().SetBannerBackgroundColor(BannerUnit(), engine::Color(0, 0, 0, 0.1f));
}

// Doubles with each failure up to a ceiling: 1, 2 and 3 failures give 2, 4 and 8, and four or more
// give 16. Zero or a negative count gives 1.
float MediationManager::RetryDelay(int failures) {
    return static_cast<float>(std::pow(2.0, std::min(4, std::max(0, failures))));
}

// Zero is accepted as a real amount; NaN, infinities and negative values are not.
bool MediationManager::IsValidRevenue(double revenue) { return std::isfinite(revenue) && revenue >= 0; }

// to_chars writes the shortest text that reads back as the same double and uses a point whatever
// the locale: 0.0125 gives "0.0125", and a tiny 0.00001 gives "1e-05".
std::string MediationManager::RevenueText(double revenue) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

// Loads ------------------------------------------------------------------------------------------------

// A load the service never answered stops counting as on its way after a while.
bool MediationManager::LoadOnItsWay(bool loading, double startedAt) {
    return loading && engine::Time::realtimeSinceStartup - startedAt < LOAD_ANSWER_SECONDS;
}

// One load per unit: false while one is on its way or an ad is ready; otherwise marks the load started.
bool MediationManager::StartLoad(bool& loading, double& startedAt, bool (MediationManager::*ready)() const) {
    // A load that has gone unanswered for too long still has its flag set, but it no longer
    // blocks: the call goes on and stamps a new start time. The ready check is passed in as a
    // member pointer so that both units share this rule.
    if (LoadOnItsWay(loading, startedAt) || (this->*ready)()) return false;
    loading = true;
    startedAt = engine::Time::realtimeSinceStartup;
    return true;
}

void MediationManager::LoadInterstitial() {
    // An offline call returns without planning another try. The next attempt comes from a later
    // call, for example when ShowReadyInterstitial finds no ad.
    if (!sdkInitialized || AdsManager::isNoAds || !engine::Reachability::IsOnline()) return;
    if (StartLoad(interLoading, interLoadStarted, &MediationManager::IsLoadInterstitial)) Service().LoadInterstitial(InterUnit());
}

void MediationManager::LoadRewardedAd() {
    // isNoAds is not asked here, unlike for interstitials: rewarded ads are still loaded for
    // players who have the others switched off.
    if (!sdkInitialized || !engine::Reachability::IsOnline()) return;
    if (StartLoad(rewardLoading, rewardLoadStarted, &MediationManager::isRewardedVideoAvailable))
        Service().LoadRewardedAd(RewardUnit());
}

bool MediationManager::IsLoadInterstitial() const {
    // The flag is tested first, so the service is not asked about an ad before the SDK is up.
    return sdkInitialized && Service().IsInterstitialReady(InterUnit());
}

bool MediationManager::isRewardedVideoAvailable() const {
    return sdkInitialized && Service().IsRewardedAdReady(RewardUnit());
}

// One retry timer per unit: `pending` is the unit's flag, `load` its load.
void MediationManager::ScheduleRetry(bool MediationManager::*pending, int failures, void (MediationManager::*load)()) {
    // Further failures while a timer is pending add no second timer and do not change its delay.
    if (this->*pending) return;
    this->*pending = true;
    engine::Ref<MediationManager> self(this);
    Timer::Schedule(this, RetryDelay(failures), [self, pending, load] {
        if (!self) return;
        MediationManager& manager = *self.get();
        // Lowered before the load, so that a failure reported during the load call can already
        // schedule the next retry.
        manager.*pending = false;
        (manager.*load)();
    });
}

void MediationManager::ScheduleInterstitialRetry() {
    ScheduleRetry(&MediationManager::interRetryPending, interstitialRetryAttempt, &MediationManager::LoadInterstitial);
}

void MediationManager::ScheduleRewardedRetry() {
    ScheduleRetry(&MediationManager::rewardRetryPending, rewardedRetryAttempt, &MediationManager::LoadRewardedAd);
}

// Interstitials -----------------------------------------------------------------------------------------

void MediationManager::ShowInterstitial(std::string placement, std::function<void()> OnFinish) {
    if (interInFlight) {
        // The request on its way keeps its completion; this one ends at once.
        engine::Log::Warning("Ads: interstitial \"" + placement + "\" asked while one is on its way; finished");
        if (OnFinish) OnFinish();
        return;
    }
    // Completion, placement and flag are stored before the no-ads test because FinishInterstitial
    // takes the completion from the member. With ads switched off it runs within this call, and
    // the game goes on without an ad.
    OnInter_Finish = std::move(OnFinish);
    interPlacement = std::move(placement);
    interInFlight = true;
    if (AdsManager::isNoAds) {
        FinishInterstitial();
        return;
    }
    // The reference is a parameter and not a capture on purpose: parameters are copied into the
    // coroutine's frame, whereas captures would sit in the temporary lambda, which is gone by the
    // time the routine resumes.
    StartCoroutine([](engine::Ref<MediationManager> self) -> engine::Routine {
        co_await engine::NextFrame();
        if (self) self->ShowReadyInterstitial();
    }(engine::Ref<MediationManager>(this)));
}

void MediationManager::ShowReadyInterstitial() {
    // The request may have been abandoned during the frame of waiting.
    if (!interInFlight) return;
    try {
        // With an ad ready the request stays open, and its completion waits for the Hidden or
        // DisplayFailed event. Without one, a load is started for a later request and this one
        // finishes now, so the player is not kept waiting.
        if (IsLoadInterstitial()) {
            if (AdsManager* ads = AdsManager::Get()) ads->BlockControl();
            Service().ShowInterstitial(InterUnit(), interPlacement);
            if (AdsManager* ads = AdsManager::Get()) ads->ResetCondition();
        } else {
            LoadInterstitial();
            FinishInterstitial();
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Ads: interstitial show failed: ") + e.what());
        FinishInterstitial();
    }
}

void MediationManager::ForceShowInter(std::string placement, std::function<void()> onFinish) {
    if (interInFlight) {
        if (onFinish) onFinish();
        return;
    }
    OnInter_Finish = std::move(onFinish);
    interPlacement = std::move(placement);
    interInFlight = true;
    // This path does not ask isNoAds, and it blocks the controls before the one-frame wait, not
    // after it. The branch without a ready ad therefore has to unlock them itself.
    if (AdsManager* ads = AdsManager::Get()) ads->BlockControl();
    StartCoroutine([](engine::Ref<MediationManager> self) -> engine::Routine {
        co_await engine::NextFrame();
        if (!self || !self->interInFlight) co_return;
        if (self->IsLoadInterstitial()) {
            Service().ShowInterstitial(self->InterUnit(), self->interPlacement);
        } else {
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            self->LoadInterstitial();
            self->FinishInterstitial();
        }
    }(engine::Ref<MediationManager>(this)));
}

void MediationManager::AbandonInterstitial() {
    // The completion still runs, so whatever was waiting for the ad can go on. Without a request
    // nothing happens.
    if (interInFlight) FinishInterstitial();
}

// Ends a request, its completion already taken out: one that starts a new request keeps that request's own.
void MediationManager::RunEnd(std::function<void()> end, bool& inFlight) {
    // Lowered first, so a completion that asks for the next ad is accepted and not turned away as
    // overlapping.
    inFlight = false;
    if (end) end();
}

// The exchange leaves the member empty, so a second end reported for the same request runs
// nothing.
void MediationManager::FinishInterstitial() { RunEnd(std::exchange(OnInter_Finish, nullptr), interInFlight); }

void MediationManager::HandleInterstitial(const AdEvent& event) {
    BackendManager* backend = BackendManager::Get();
    switch (event.kind) {
        case Kind::Loaded:
            interLoading = false;
            // The next failure starts again from the shortest retry delay.
            interstitialRetryAttempt = 0;
            if (backend) backend->ads_inter_load();
            AttributionEventRegister::af_inters_api_called();
            break;
        case Kind::LoadFailed:
            interLoading = false;
            // Counted before the retry is scheduled, so the first failure waits RetryDelay(1),
            // which is 2, and not RetryDelay(0).
            interstitialRetryAttempt += 1;
            ScheduleInterstitialRetry();
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_inter_fail("Load Fail: " + event.errorMessage);
            // A request in flight still needs its placement for the show call and for the click
            // and display reports.
            if (!interInFlight) interPlacement = "";
            break;
        case Kind::DisplayFailed:
            LoadInterstitial();
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_inter_fail("Display Fail: " + event.errorMessage);
            // A failed display is also an end for the caller. The completion comes after the
            // unlock and the report, so it starts from settled state.
            FinishInterstitial();
            break;
        case Kind::Hidden:
            if (AdsManager* ads = AdsManager::Get()) {
                ads->UnlockControl();
                ads->ResetCondition();
            }
            LoadInterstitial();
            // Must come before FinishInterstitial: the completion may start a new request with a
            // placement of its own, which a later reset would wipe out.
            interPlacement = "";
            FinishInterstitial();
            break;
        case Kind::Clicked:
            interstitialRetryAttempt = 0;
            // Click reports are extras, so whatever they throw is dropped here and does not travel
            // back into the service's callback.
            try {
                if (backend) backend->ads_inter_click(interPlacement);
                AttributionEventRegister::af_inters_ad_eligible();
            } catch (...) {
            }
            break;
        case Kind::Displayed:
            interstitialRetryAttempt = 0;
            // The block covers the gap between the request and the ad appearing. Hidden and
            // DisplayFailed unlock as well, for an ad whose display was not reported.
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_inter_show(interPlacement);
            AttributionEventRegister::af_inters_displayed();
            break;
        case Kind::RevenuePaid:
            OnAdRevenuePaid(event);
            break;
        default:
            break;
    }
}

// Rewarded ads ------------------------------------------------------------------------------------------

void MediationManager::ShowRewardedAd(std::string placement, std::function<void()> OnFinish,
                                      std::function<void()> OnFail) {
    // Placed ahead of the in-flight test, so requests that are turned away are registered too.
    AttributionEventRegister::af_rewarded_ad_eligible();
    // The overlapping request fails through its own OnFail. The stored completions belong to the
    // running request and are replaced only below this point.
    if (rewardInFlight) {
        engine::Log::Warning("Ads: rewarded \"" + placement + "\" asked while one is on its way; failed");
        if (OnFail) OnFail();
        return;
    }
    _rewardPlacement = std::move(placement);
    OnRewardAds_Finish = std::move(OnFinish);
    OnRewardAds_Fail = std::move(OnFail);
    // Clears what an earlier ad left behind, so that its reward cannot count for this request.
    recieveReward = false;
    rewardDisplayed = false;
    try {
        if (isRewardedVideoAvailable()) {
            // Raised before the show call because events may arrive during it, and a reward is
            // ignored while the flag is down.
            rewardInFlight = true;
            if (AdsManager* ads = AdsManager::Get()) ads->BlockControl();
            showingVideoAds = true;
            Service().ShowRewardedAd(RewardUnit(), _rewardPlacement);
            // The number ties the timer to this ad: the timer of request 3 does nothing once
            // request 4 has been shown. It starts after the show call, so a show that throws
            // leaves no timer behind.
            StartCoroutine(RewardedTimeout(++rewardRequest));
            AttributionEventRegister::af_rewarded_displayed();
            if (BackendManager* backend = BackendManager::Get()) backend->ads_reward_click(_rewardPlacement);
            if (AdsManager* ads = AdsManager::Get()) ads->ResetCondition();
        } else {
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            // With no ad ready the request fails at once, and the load started here serves a later
            // one.
            LoadRewardedAd();
            FailRewarded();
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Ads: rewarded show failed: ") + e.what());
        showingVideoAds = false;
        FailRewarded();
    }
}

// A close the service never reports must not hold every later rewarded request back.
engine::Routine MediationManager::RewardedTimeout(uint64_t request) {
    // Real time keeps running even if the game's own time is stopped while the ad is on screen.
    co_await engine::WaitForSecondsRealtime(rewardedTimeout);
    // Either test alone means this ad is settled: a newer one has taken over, or the request has
    // already ended.
    if (request != rewardRequest || !rewardInFlight) co_return;
    engine::Log::Warning("Ads: rewarded ad reported no close in time; failed");
    AbandonRewarded();
}

void MediationManager::AbandonRewarded() {
    if (!rewardInFlight) return;
    showingVideoAds = false;
    // The request ends through OnFail even if a reward had been noted, because the finish
    // completion is reserved for a reported close.
    recieveReward = false;
    rewardDisplayed = false;
    if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
    // The next load is asked for before the completion, which may want another ad.
    LoadRewardedAd();
    FailRewarded();
}

void MediationManager::SucceedRewarded() { EndRewarded(true); }
void MediationManager::FailRewarded() { EndRewarded(false); }

// Both completions go before the chosen one runs.
void MediationManager::EndRewarded(bool succeeded) {
    // The conditional picks one of the two members, and exchange empties it while handing its
    // function out. The other is discarded below, so a request gets at most one outcome.
    std::function<void()> end = std::exchange(succeeded ? OnRewardAds_Finish : OnRewardAds_Fail, nullptr);
    OnRewardAds_Finish = nullptr;
    OnRewardAds_Fail = nullptr;
    RunEnd(std::move(end), rewardInFlight);
}

// A reward is just noted when it arrives; the outcome is decided at Hidden, once the ad is closed.
// Displayed, RewardReceived, Hidden leads to OnFinish, while Displayed, Hidden leads to OnFail.
void MediationManager::HandleRewarded(const AdEvent& event) {
    BackendManager* backend = BackendManager::Get();
    switch (event.kind) {
        case Kind::Loaded:
            rewardLoading = false;
            rewardedRetryAttempt = 0;
            AttributionEventRegister::af_rewarded_api_called();
            break;
        case Kind::LoadFailed:
            // A failed load does not end a request in flight: that is left to the display and
            // close events or to the timeout.
            rewardLoading = false;
            rewardedRetryAttempt += 1;
            ScheduleRewardedRetry();
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_reward_fail(_rewardPlacement, "Load Fail: " + event.errorMessage);
            break;
        case Kind::DisplayFailed:
            LoadRewardedAd();
            showingVideoAds = false;
            rewardDisplayed = false;
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_reward_fail(_rewardPlacement, "Display Fail: " + event.errorMessage);
            FailRewarded();
            break;
        case Kind::Displayed:
            recieveReward = false;
            // Opens the span in which a reward counts; Hidden, DisplayFailed and AbandonRewarded
            // close it.
            rewardDisplayed = true;
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_reward_show(_rewardPlacement);
            AttributionEventRegister::af_rewarded_displayed();
            break;
        case Kind::Hidden: {
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            LoadRewardedAd();
            // Copied because the flag is cleared before the outcome is chosen. All state is put
            // back ahead of the completion, which may show the next ad: clearing showingVideoAds
            // afterwards would undo what that new request had set.
            const bool rewarded = recieveReward;
            recieveReward = false;
            rewardDisplayed = false;
            if (AdsManager* ads = AdsManager::Get()) ads->ResetCondition();
            showingVideoAds = false;
            if (rewarded)
                SucceedRewarded();
            else
                FailRewarded();
            break;
        }
        case Kind::RewardReceived:
            // Only a reward between the display and the close counts.
            if (!rewardInFlight || !rewardDisplayed) {
                engine::Log::Info("Ads: reward outside the shown ad ignored (" + _rewardPlacement + ")");
                break;
            }
            recieveReward = true;
            if (AdsManager* ads = AdsManager::Get()) ads->UnlockControl();
            if (backend) backend->ads_reward_complete(_rewardPlacement);
            AttributionEventRegister::af_rewarded_ad_completed();
            break;
        case Kind::RevenuePaid:
            OnAdRevenuePaid(event);
            break;
        default:
            break;
    }
}

// Banner and medium rectangle ---------------------------------------------------------------------------

void MediationManager::ShowBanner() {
    // Either source is enough to keep the banner away, the running flag or the stored preference.
    // A preference that was not saved reads as 0 and does not block.
    if (AdsManager::isNoAds || engine::PlayerPrefs::GetInt(KEY_NO_ADS, 0) == 1) return;
    if (const AdsManager* ads = AdsManager::Get(); ads && ads->isMkt) return;
    // A call before the SDK is up is dropped, not queued, so it has to be made again later.
    if (!sdkInitialized) return;
    Service().ShowBanner(BannerUnit());
    isBannerShowing = true;
}

void MediationManager::HideBanner() {
    if (sdkInitialized) Service().HideBanner(BannerUnit());
    // Cleared even when the SDK is not up and there is nothing to hide.
    isBannerShowing = false;
}

engine::Rect MediationManager::GetBannerHeight() const { return Service().GetBannerLayout(BannerAdUnitId); }

void MediationManager::ShowMrec(std::string placement) {
    if (!sdkInitialized) return;
    Service().ShowMRec(mrecAdUnitId, placement);
    if (BackendManager* backend = BackendManager::Get()) backend->ads_mrec_click();
    AttributionEventRegister::af_mrec_ad_eligible();
}

void MediationManager::HideMrec() {
    if (sdkInitialized) Service().HideMRec(mrecAdUnitId);
}

void MediationManager::HandleBanner(const AdEvent& event) {
    // No banner request waits for an end here and no retry is planned, so the other kinds need no
    // handling.
    if (event.kind == Kind::RevenuePaid) OnAdRevenuePaid(event);
}

void MediationManager::HandleMrec(const AdEvent& event) {
    BackendManager* backend = BackendManager::Get();
    switch (event.kind) {
        case Kind::Loaded:
            if (backend) backend->ads_mrec_load();
            AttributionEventRegister::af_mrec_api_called();
            break;
        case Kind::LoadFailed:
            if (backend) backend->ads_mrec_fail("Load Fail: " + event.errorMessage);
            break;
        case Kind::RevenuePaid:
            // This format's revenue goes to the backend alone. It does not pass through
            // OnAdRevenuePaid, so it causes no impression event, no attribution report and no
            // UpdateThres call. An unusable amount is skipped without a log line.
            if (backend && IsValidRevenue(event.info.revenue)) {
                ImpressionData data{Service().CountryCode(), event.info.networkName, event.info.adUnitIdentifier,
                                    event.info.placement, event.info.revenue, "Mrec"};
                backend->ADS_RevenuePain(ImpressionText(data));
            }
            break;
        // For this format the expansion is what gets reported as shown.
        case Kind::Expanded:
            if (backend) backend->ads_mrec_show();
            AttributionEventRegister::af_mrec_displayed();
            break;
        default:
            break;
    }
}

// Consent -----------------------------------------------------------------------------------------------

bool MediationManager::IsConsent() const { return Service().IsConsentRegion(); }

void MediationManager::LoadAndShowCmpFlow() {
    // The callback captures nothing, so it does not matter whether the manager still exists when
    // the consent flow ends.
    Service().ShowCmpForExistingUser([](bool ok, const std::string& message) {
        if (ok)
            engine::Log::Info("Ads: consent flow finished");
        else
            engine::Log::Warning("Ads: consent flow error: " + message);
    });
}

void MediationManager::ResetInterPlacement() { interPlacement = ""; }

// Callbacks and revenue ---------------------------------------------------------------------------------

void MediationManager::HandleEvent(const AdEvent& event) {
    switch (event.format) {
        case AdFormat::Interstitial:
            HandleInterstitial(event);
            break;
        case AdFormat::Rewarded:
            HandleRewarded(event);
            break;
        case AdFormat::Banner:
            HandleBanner(event);
            break;
        case AdFormat::Mrec:
            HandleMrec(event);
            break;
    }
}

void MediationManager::OnAdRevenuePaid(const AdEvent& event) {
    const auto& info = event.info;
    // Stands before all the reports, because one NaN or negative amount would spoil totals and the
    // threshold update alike.
    if (!IsValidRevenue(info.revenue)) {
        engine::Log::Warning("Ads Revenue Error: " + std::string(platform::AdFormatName(event.format)) +
                             " impression with an unusable revenue, not reported");
        return;
    }
    const std::string revenueText = RevenueText(info.revenue);
    const std::string country = Service().CountryCode();
    const std::string platformName = Service().PlatformName();
    const std::string platformType = engine::Settings::GetString("ads.attribution.platform_network", "mediation");

    if (event.format == AdFormat::Interstitial) {
        // Caught on its own, so a failure in this extra interstitial report does not hold back the
        // impression events and the common reports below.
        try {
            platform::AdRevenueReport report;
            report.label = engine::Settings::GetString("ads.attribution.label_inter");
            report.revenue = info.revenue;
            report.networkType = platformType;
            report.values = {{"AdFormat", info.adFormat},   {"AdUnitIdentifier", info.adUnitIdentifier},
                             {"CountryCode", country},      {"NetworkName", info.networkName},
                             {"Placement", info.placement}, {"Revenue", revenueText}};
            AttributionEventRegister::LogAdRevenue(report);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Ads Revenue Error: ") + e.what());
        }
    }
    // Only rewarded ads add a backend report here. Banner revenue has no branch of its own and
    // goes straight to the common part.
    if (event.format == AdFormat::Rewarded) {
        if (BackendManager* backend = BackendManager::Get()) {
            ImpressionData data{country, info.networkName, info.adUnitIdentifier, info.placement, info.revenue,
                                "video_reward"};
            backend->ADS_RevenuePain(ImpressionText(data));
        }
    }

    // Straight to the analytics service: sent in development builds too.
    const platform::ServiceParams impression = {
        platform::ServiceParam::Text("ad_platform", platformName),
        platform::ServiceParam::Text("ad_source", info.networkName),
        platform::ServiceParam::Text("ad_unit_name", info.adUnitIdentifier),
        platform::ServiceParam::Text("ad_format", info.adFormat),
        platform::ServiceParam::Number("value", info.revenue),
        platform::ServiceParam::Text("currency", "USD"),
    };
    // Both names carry the same parameters. The try sits inside the loop so that a failure of the
    // first event still lets the second go out.
    for (const char* name : {"ad_impression_zumo", "ad_impression"}) {
        try {
            platform::ReportingServices::Analytics().LogEvent(name, impression);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Ads Revenue Error: ") + e.what());
        }
    }

    std::string lowerPlatform = platformName;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lowerPlatform.begin(), lowerPlatform.end(), lowerPlatform.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const platform::AttributionValues values = {
        {"ad_platform", lowerPlatform},  {"ad_source", info.networkName}, {"ad_unit_name", info.adUnitIdentifier},
        {"currency", "USD"},             {"value", revenueText},          {"placement", info.placement},
        {"country_code", country},       {"ad_format", info.adFormat}};
    const std::string otherType = engine::Settings::GetString("ads.attribution.other_network", "other");
    // One impression is reported three times with the same amount and values; just the label and
    // the network type differ. The first and third share the platform's type and the second uses
    // the other one. An interstitial has already sent its own report above, with differently
    // spelled keys.
    const std::pair<const char*, std::string> reports[] = {
        {"ads.attribution.label_1", platformType},
        {"ads.attribution.label_2", otherType},
        {"ads.attribution.label_3", platformType},
    };
    for (const auto& [labelKey, networkType] : reports) {
        platform::AdRevenueReport report;
        report.label = engine::Settings::GetString(labelKey);
        report.revenue = info.revenue;
        report.networkType = networkType;
        report.values = values;
        AttributionEventRegister::LogAdRevenue(report);
    }
    if (const GameConfig* config = GameConfig::Get(); config && config->canThres) {
        // Passes this impression's amount, not a running total, and narrows it to float.
        if (DataManager* data = DataManager::Get()) data->UpdateThres(static_cast<float>(info.revenue));
    }
}
