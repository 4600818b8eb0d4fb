/*
 * Puts one gate in front of the game's ads: a request is checked against the ads-removed, VIP and
 * marketing flags that apply to it, then goes to MediationManager with callbacks that run the
 * caller's code and lower the input panel. Awake claims the single instance and creates the two
 * service managers; the routine begun by Start primes the timers and sets up mediation, and Update
 * counts only after that. Panel hides and interstitial ends can come late or twice, so a
 * generation counter and a shared flag decide which one takes effect. AppOpenAdsManager reads its
 * timers, wait and switches from here.
 */
#include "services/AdsManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/Seam.h"
#include "foundation/Timer.h"
#include "platform/IShareSheet.h"
#include "platform/PlatformServices.h"
#include "services/AppOpenAdsManager.h"
#include "services/MediationManager.h"

namespace {
constexpr int BLOCK_PANEL_SORTING_ORDER = 29900;  // above the game and the banner, below full-screen ads
constexpr const char* SHARE_TEXT = "Help me this nut.";
constexpr const char* SETTING_SHARE_TITLE = "ads.share_title";
constexpr const char* SETTING_SHARE_LINK = "ads.share_link";
constexpr const char* SETTING_MARKETING = "ads.marketing_build";
constexpr const char* SETTING_INTER_TIMEOUT = "ads.interstitial_timeout_seconds";

// Ads removed for a run end with it.
const bool resetNoAds = engine::ProcessState::OnReset([] { AdsManager::isNoAds = false; });
}  // namespace

void AdsManager::Awake() {
    // A duplicate leaves before it plugs the seam or builds a panel, so callers stay bound to the
    // first instance.
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    Seam<IAdsManager>::Plug(this, this);
    engine::DontDestroyOnLoad(gameObject());
    // The field's current value is the fallback, so a missing setting keeps it.
    interstitialTimeout = engine::Settings::GetFloat(SETTING_INTER_TIMEOUT, interstitialTimeout);
    ReadMarketingSwitch();
    if (!panelBlockControl) BuildBlockPanel();
    PlaceServiceManagers();
}

// A development switch: a release build shows its ads whatever a settings file says.
void AdsManager::ReadMarketingSwitch() {
    if (BuildFlavour::IsDevelopment()) {
        isMkt = engine::Settings::GetBool(SETTING_MARKETING, isMkt);
        return;
    }
    if (engine::Settings::GetBool(SETTING_MARKETING, false))
        engine::Log::Warning(std::string("Ads: ") + SETTING_MARKETING + " is ignored in a release build");
    // Also overrides a true value that was set on the component itself, not only one from the
    // settings.
    isMkt = false;
}

// The wrapper and the app-open ads live beside the gate for the whole run; a scene that places the gate
// gets them too.
void AdsManager::PlaceServiceManagers() {
    // Peek sees only a manager whose Awake has run. An AppOpenAdsManager that wakes after another
    // has taken the slot destroys itself.
    if (!MediationManager::Peek()) {
        auto* go = engine::GameObject::Create("MediationManager");
        go->AddComponent<MediationManager>();
    }
    if (!AppOpenAdsManager::Peek()) {
        auto* go = engine::GameObject::Create("AppOpenAdsManager");
        go->AddComponent<AppOpenAdsManager>();
    }
}

void AdsManager::OnDestroy() {
    // A destroyed duplicate must not clear the slot that still points at the live gate.
    if (Ins.get() == this) Ins = nullptr;
}

// The canvas goes on the gate's own object, which is kept across scenes, so the panel survives
// scene changes with it. A panel supplied by the scene skips this and keeps its own sorting order.
void AdsManager::BuildBlockPanel() {
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = BLOCK_PANEL_SORTING_ORDER;
    canvas->overrideSorting = true;
    auto* panel = engine::GameObject::Create("panelBlockControl", transform());
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<engine::InputBlocker>();
    panel->SetActive(false);
    panelBlockControl = panel;
}

void AdsManager::SetPanelVisible(bool visible) {
    if (panelBlockControl) panelBlockControl->SetActive(visible);
}

// The run's flag is tested first, so RemoveAds takes effect even when there is no save record.
// With neither flag nor record, ads count as not removed.
bool AdsManager::AdsRemoved() {
    if (isNoAds) return true;
    const DataManager::Data* data = DataManager::Record();
    return data && data->isNoAds;
}

bool AdsManager::IsVip() {
    const GameManager* game = GameManager::Get();
    return game && game->isVip;
}

void AdsManager::Start() { StartCoroutine(StartRoutine()); }

// Until the last line sets _isAdsSetupDone, both timers stand still: before priming they are 0,
// and 0 < 15 makes AppOpenAdsManager refuse to show.
engine::Routine AdsManager::StartRoutine() {
    const DataManager::Data* data = DataManager::Record();
    isNoAds = data && data->isNoAds;
    _isAdsSetupDone = false;
    co_await engine::NextFrame();
    // Starts both timers at their thresholds, so the first ad needs no waiting: with the default
    // 15, the test 15 < 15 is already false.
    _timeWatchAds = timeWatchAds;
    _timeWatchAdsInter = timeWatchAdsInter;
    if (MediationManager* mediation = MediationManager::Get()) mediation->Setup();
    _isAdsSetupDone = true;
}

void AdsManager::Update() {
    if (!_isAdsSetupDone) return;
    _timeWatchAds += engine::Time::deltaTime;
    _timeWatchAdsInter += engine::Time::deltaTime;
}

// canSkipAds holds back only the banner, and a missing config counts as no skip. ShowBanner tests
// ads removed and VIP itself but not isMkt, so the marketing test is made here.
void AdsManager::StartAds() {
    if (!AdsRemoved() && !IsVip()) {
        if (AppOpenAdsManager* appOpen = AppOpenAdsManager::Get()) appOpen->Setup();
    }
    const GameConfig* config = GameConfig::Get();
    const bool skipAds = config && config->canSkipAds;
    if (!isMkt && !skipAds) ShowBanner();
}

// A refused request still runs onFinish, synchronously and before this call returns, so callers
// can put their next step there without asking whether an ad was shown.
void AdsManager::ShowInterstitial(std::string placement, std::function<void()> onFinish) {
    if (AdsRemoved() || isMkt || IsVip()) {
        if (onFinish) onFinish();
        UnlockControl();
        return;
    }
    // The finish runs once, whether the wrapper reports the end or the time-out comes first.
    auto done = std::make_shared<bool>(false);
    // onFinish may run long after this call, or may destroy the gate, so the gate is reached
    // through a Ref that is tested after the callback.
    engine::Ref<AdsManager> self(this);
    auto finish = [self, done, onFinish = std::move(onFinish)] {
        // The flag is set before onFinish runs, so a second report arriving from inside the
        // callback is ignored too. It is shared because the time-out routine and the wrapper hold
        // separate copies of finish.
        if (*done) return;
        *done = true;
        if (onFinish) onFinish();
        if (self) self->UnlockControl();
    };
    MediationManager* mediation = MediationManager::Get();
    if (!mediation) {
        engine::Log::Warning("Ads: no mediation wrapper, interstitial \"" + placement + "\" skipped");
        finish();
        return;
    }
    // Started before the wrapper is called, so a request that never reports is covered from the
    // beginning. If the wrapper finishes at once, the routine later finds the flag set and ends
    // quietly.
    StartCoroutine(InterstitialTimeout(done, finish, ++interstitialRequest));
    mediation->ShowInterstitial(std::move(placement), finish);
}

// Neither ads removed nor VIP is consulted: a rewarded ad is still offered to those players.
void AdsManager::ShowRewardedAd(std::string nameEvent, std::function<void()> onSuccess,
                                std::function<void()> onFail) {
    // Bookkeeping comes before onSuccess, so the caller's code already sees the raised share count
    // and the new capping time. A missing record or config skips only its own update; the reward
    // is still given.
    auto success = [onSuccess = std::move(onSuccess)] {
        if (DataManager::Data* data = DataManager::Record()) data->rewardShareCount += 1;
        if (GameConfig* config = GameConfig::Get()) config->lastInterCappingAfterAds = engine::Clock::Device().Now();
        if (onSuccess) onSuccess();
    };
    if (isMkt) {
        success();
        return;
    }
    engine::Ref<AdsManager> self(this);
    MediationManager* mediation = MediationManager::Get();
    if (!mediation) {
        engine::Log::Warning("Ads: no mediation wrapper, rewarded \"" + nameEvent + "\" failed");
        if (onFail) onFail();
        UnlockControl();
        return;
    }
    mediation->ShowRewardedAd(
        std::move(nameEvent),
        [self, success] {
            success();
            if (self) self->UnlockControl();
        },
        [self, onFail = std::move(onFail)] {
            if (onFail) onFail();
            if (self) self->UnlockControl();
        });
}

void AdsManager::ShowBanner() {
    if (AdsRemoved() || IsVip()) return;
    bannerShowing = true;
    if (MediationManager* mediation = MediationManager::Get()) mediation->ShowBanner();
}

// Not gated, so a banner already on screen can be taken down after ads are removed.
void AdsManager::HideBanner() {
    bannerShowing = false;
    if (MediationManager* mediation = MediationManager::Get()) mediation->HideBanner();
}

bool AdsManager::IsBannerShowing() const { return bannerShowing; }

void AdsManager::ShowMREC() {
    if (isMkt || AdsRemoved() || IsVip()) return;
    if (MediationManager* mediation = MediationManager::Get()) mediation->ShowMrec("");
}

void AdsManager::HideMREC() {
    if (MediationManager* mediation = MediationManager::Get()) mediation->HideMrec();
}

// Sets only the run's flag; no save record is written here.
void AdsManager::RemoveAds() {
    isNoAds = true;
    HideBanner();
}

// Blocks input for 1.5 seconds. If a second call comes 1 second after the first, generation goes
// from 1 to 2: the first timer fires at 1.5, finds 2 and does nothing, and the second lowers the
// panel at 2.5.
void AdsManager::BlockControl() {
    SetPanelVisible(true);
    const uint64_t generation = ++blockGeneration;
    engine::Ref<AdsManager> self(this);
    Timer::Schedule(this, BLOCK_SECONDS, [self, generation] {
        // A newer BlockControl owns the panel now; its own hide ends it.
        if (self && self->blockGeneration == generation) self->UnlockControl();
    });
}

void AdsManager::UnlockControl() {
    // Makes a pending hide from BlockControl stale.
    ++blockGeneration;
    SetPanelVisible(false);
}

// Blocks with no timer of its own. Raising the generation stops an earlier BlockControl's hide
// from lowering this panel, which stays up until UnlockControl is called.
void AdsManager::HardBlockControl() {
    ++blockGeneration;
    SetPanelVisible(true);
}

bool AdsManager::IsControlBlocked() const { return panelBlockControl && panelBlockControl->activeSelf(); }

void AdsManager::ResetCondition() {
    _timeWatchAds = 0;
    _timeWatchAdsInter = 0;
}

void AdsManager::ShareInsteadAds(std::function<void()> onfinish, std::function<void()> onfail) {
    StartCoroutine(ShareRoutine(std::move(onfinish), std::move(onfail)));
}

engine::Routine AdsManager::InterstitialTimeout(std::shared_ptr<bool> done, std::function<void()> finish,
                                               uint64_t request) {
    co_await engine::WaitForSecondsRealtime(interstitialTimeout);
    if (*done) co_return;
    engine::Log::Warning("Ads: interstitial " + std::to_string(request) + " reported no end in time; finished");
    // The wrapper is told to let go before finish runs, because onFinish may ask for the next
    // interstitial straight away.
    if (MediationManager* mediation = MediationManager::Get()) mediation->AbandonInterstitial();
    finish();
}

engine::Routine AdsManager::ShareRoutine(std::function<void()> onfinish, std::function<void()> onfail) {
    co_await engine::NextFrame();
    platform::ShareRequest request;
    request.link = engine::Settings::GetString(SETTING_SHARE_LINK);
    request.text = SHARE_TEXT;
    request.title = engine::Settings::GetString(SETTING_SHARE_TITLE, "Try Plankora");
    // Captures the callbacks but not the gate, so the result can be delivered even if the gate is
    // gone.
    platform::PlatformServices::ShareSheet().Share(request, [onfinish, onfail](platform::ShareResult result) {
        // Only Shared clears the count that rewarded ads raise; any other result goes to onfail.
        if (result == platform::ShareResult::Shared) {
            if (DataManager::Data* data = DataManager::Record()) data->rewardShareCount = 0;
            if (onfinish) onfinish();
        } else if (onfail) {
            onfail();
        }
    });
}

// The stored key tells the first launch from later ones. With the default switches the first
// launch shows nothing and later ones ask for an app-open ad.
void AdsManager::CheckAOAOpenGame() {
    AppOpenAdsManager* appOpen = AppOpenAdsManager::Get();
    if (!engine::PlayerPrefs::HasKey(KEY_FIRST_GAME)) {
        if (AOA_FirstOpen && appOpen) appOpen->ShowAOA();
        // Written even when no ad was requested, so the first-launch branch is taken once.
        engine::PlayerPrefs::SetInt(KEY_FIRST_GAME, 1);
    } else if (AOA_SessionStart && appOpen) {
        appOpen->ShowAOA();
    }
}
