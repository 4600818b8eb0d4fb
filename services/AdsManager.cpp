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
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    Seam<IAdsManager>::Plug(this, this);
    engine::DontDestroyOnLoad(gameObject());
    interstitialTimeout = engine::Settings::GetFloat(SETTING_INTER_TIMEOUT, interstitialTimeout);
    isMkt = engine::Settings::GetBool(SETTING_MARKETING, isMkt);
    if (!panelBlockControl) BuildBlockPanel();
    PlaceServiceManagers();
}

// The wrapper and the app-open ads live beside the gate for the whole run; a scene that places the gate
// gets them too.
void AdsManager::PlaceServiceManagers() {
    if (!MediationManager::Ins) {
        auto* go = engine::GameObject::Create("MediationManager");
        go->AddComponent<MediationManager>();
    }
    if (!AppOpenAdsManager::Instance) {
        auto* go = engine::GameObject::Create("AppOpenAdsManager");
        go->AddComponent<AppOpenAdsManager>();
    }
}

void AdsManager::OnDestroy() {
    if (Ins.get() == this) Ins = nullptr;
}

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

bool AdsManager::AdsRemoved() {
    return isNoAds || (DataManager::instance && DataManager::instance->dataSaved.isNoAds);
}

bool AdsManager::IsVip() { return GameManager::instance && GameManager::instance->isVip; }

void AdsManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine AdsManager::StartRoutine() {
    isNoAds = DataManager::instance && DataManager::instance->dataSaved.isNoAds;
    _isAdsSetupDone = false;
    co_await engine::NextFrame();
    _timeWatchAds = timeWatchAds;
    _timeWatchAdsInter = timeWatchAdsInter;
    if (MediationManager::Ins) MediationManager::Ins->Setup();
    _isAdsSetupDone = true;
}

void AdsManager::Update() {
    if (!_isAdsSetupDone) return;
    _timeWatchAds += engine::Time::deltaTime;
    _timeWatchAdsInter += engine::Time::deltaTime;
}

void AdsManager::StartAds() {
    if (!AdsRemoved() && !IsVip() && AppOpenAdsManager::Instance) AppOpenAdsManager::Instance->Setup();
    const bool skipAds = GameConfig::instance && GameConfig::instance->canSkipAds;
    if (!isMkt && !skipAds) ShowBanner();
}

void AdsManager::ShowInterstitial(std::string placement, std::function<void()> onFinish) {
    if (AdsRemoved() || isMkt || IsVip()) {
        if (onFinish) onFinish();
        UnlockControl();
        return;
    }
    // The finish runs once, whether the wrapper reports the end or the time-out comes first.
    auto done = std::make_shared<bool>(false);
    engine::Ref<AdsManager> self(this);
    auto finish = [self, done, onFinish = std::move(onFinish)] {
        if (*done) return;
        *done = true;
        if (onFinish) onFinish();
        if (self) self->UnlockControl();
    };
    if (!MediationManager::Ins) {
        engine::Log::Warning("Ads: no mediation wrapper, interstitial \"" + placement + "\" skipped");
        finish();
        return;
    }
    StartCoroutine(InterstitialTimeout(done, finish, ++interstitialRequest));
    MediationManager::Ins->ShowInterstitial(std::move(placement), finish);
}

void AdsManager::ShowRewardedAd(std::string nameEvent, std::function<void()> onSuccess,
                                std::function<void()> onFail) {
    auto success = [onSuccess = std::move(onSuccess)] {
        if (DataManager::instance) DataManager::instance->dataSaved.rewardShareCount += 1;
        if (GameConfig::instance) GameConfig::instance->lastInterCappingAfterAds = engine::Clock::Device().Now();
        if (onSuccess) onSuccess();
    };
    if (isMkt) {
        success();
        return;
    }
    engine::Ref<AdsManager> self(this);
    if (!MediationManager::Ins) {
        engine::Log::Warning("Ads: no mediation wrapper, rewarded \"" + nameEvent + "\" failed");
        if (onFail) onFail();
        UnlockControl();
        return;
    }
    MediationManager::Ins->ShowRewardedAd(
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
    if (MediationManager::Ins) MediationManager::Ins->ShowBanner();
}

void AdsManager::HideBanner() {
    bannerShowing = false;
    if (MediationManager::Ins) MediationManager::Ins->HideBanner();
}

bool AdsManager::IsBannerShowing() const { return bannerShowing; }

void AdsManager::ShowMREC() {
    if (isMkt || AdsRemoved() || IsVip()) return;
    if (MediationManager::Ins) MediationManager::Ins->ShowMrec("");
}

void AdsManager::HideMREC() {
    if (MediationManager::Ins) MediationManager::Ins->HideMrec();
}

void AdsManager::RemoveAds() {
    isNoAds = true;
    HideBanner();
}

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
    ++blockGeneration;
    SetPanelVisible(false);
}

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
    if (MediationManager::Ins) MediationManager::Ins->AbandonInterstitial();
    finish();
}

engine::Routine AdsManager::ShareRoutine(std::function<void()> onfinish, std::function<void()> onfail) {
    co_await engine::NextFrame();
    platform::ShareRequest request;
    request.link = engine::Settings::GetString(SETTING_SHARE_LINK);
    request.text = SHARE_TEXT;
    request.title = engine::Settings::GetString(SETTING_SHARE_TITLE, "Try Plankora");
    platform::PlatformServices::ShareSheet().Share(request, [onfinish, onfail](platform::ShareResult result) {
        if (result == platform::ShareResult::Shared) {
            if (DataManager::instance) DataManager::instance->dataSaved.rewardShareCount = 0;
            if (onfinish) onfinish();
        } else if (onfail) {
            onfail();
        }
    });
}

void AdsManager::CheckAOAOpenGame() {
    auto* appOpen = AppOpenAdsManager::Instance.get();
    if (!engine::PlayerPrefs::HasKey(KEY_FIRST_GAME)) {
        if (AOA_FirstOpen && appOpen) appOpen->ShowAOA();
        engine::PlayerPrefs::SetInt(KEY_FIRST_GAME, 1);
    } else if (AOA_SessionStart && appOpen) {
        appOpen->ShowAOA();
    }
}
