/*
 * Simulates an ad service inside the process: calls update a per-unit record in units_, and timers
 * or overlay buttons later produce events for the one listener. A full-screen ad goes from Load
 * through a timer to the ready flag, and Show spends that flag, so a further impression needs
 * another Load. Events reach the listener only through Post, which defers them to the main-thread
 * queue, so Load and Show return before their events arrive. Delayed work is tied to liveness_ and
 * is dropped once the service is gone. Banner and Mrec units must be created before they can be
 * shown.
 */
#include "platform/LocalMediationService.h"

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "platform/AdStandInOverlay.h"
#include "platform/AdStandInTimer.h"
#include "platform/PlatformOverlay.h"

namespace platform {
namespace {

constexpr float INIT_SECONDS = 0.3f;

// An empty placement is left out of the parameters instead of being recorded as an empty field.
ServiceParams CallParams(const std::string& unit, AdFormat format, const std::string& placement = "") {
    ServiceParams params{ServiceParam::Text("format", AdFormatName(format)), ServiceParam::Text("ad_unit", unit)};
    if (!placement.empty()) params.push_back(ServiceParam::Text("placement", placement));
    return params;
}

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded ad";
        case AdFormat::Banner: return "Banner ad";
        case AdFormat::Mrec: return "Medium rectangle ad";
        default: return "Interstitial ad";
    }
}

}  // namespace

LocalMediationService::LocalMediationService() : script(AdStandInScript::FromSettings("ads.standin")) {}

void LocalMediationService::SetListener(Listener listener) { listener_ = std::move(listener); }

void LocalMediationService::SetUserId(const std::string& userId) {
    RecordAdServiceCall("set_user_id", {ServiceParam::Text("user_id", userId)});
}

// Records the key's length, not the key itself.
void LocalMediationService::SetSdkKey(const std::string& sdkKey) {
    RecordAdServiceCall("set_sdk_key", {ServiceParam::Integer("length", static_cast<int64_t>(sdkKey.size()))});
}

void LocalMediationService::InitializeSdk(InitCallback onInitialized) {
    RecordAdServiceCall("initialize", {});
    // A call after start-up still gets its answer, through the queue and not inline, so the
    // callback runs after this method returns, as it does the first time.
    if (initialized_) {
        engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [onInitialized] {
            if (onInitialized) onInitialized();
        });
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    AdStandInTimer::After(INIT_SECONDS, liveness_.Watch(), [this, onInitialized] {
        // The flags change before the callback runs, so a callback that asks IsInitialized gets
        // true.
        initialized_ = true;
        initializing_ = false;
        RecordAdServiceCall("initialized", {});
        if (onInitialized) onInitialized();
    });
}

// Leaves the revenue as AdInfo sets it; the RevenuePaid events fill it in themselves.
AdInfo LocalMediationService::Info(const std::string& adUnitId, AdFormat format, const std::string& placement) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = AdFormatName(format);
    info.networkName = script.networkName;
    info.placement = placement;
    return info;
}

// The event is copied into the queued task, so the caller may reuse its own. The record is written
// at delivery, even without a listener, and listener_ is read then too: one set between posting
// and delivery still receives the event.
void LocalMediationService::Post(AdEvent event) {
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, event] {
        ServiceParams params = CallParams(event.info.adUnitIdentifier, event.format, event.info.placement);
        if (event.kind == AdEvent::Kind::RevenuePaid) params.push_back(ServiceParam::Number("revenue", event.info.revenue));
        if (!event.errorMessage.empty()) params.push_back(ServiceParam::Text("error", event.errorMessage));
        RecordAdServiceCall(std::string("callback_") + AdEventKindName(event.kind), params);
        if (listener_) listener_(event);
    });
}

void LocalMediationService::Load(const std::string& adUnitId, AdFormat format) {
    RecordAdServiceCall("load", CallParams(adUnitId, format));
    Unit& unit = units_[Key(adUnitId, format)];
    unit.format = format;
    // A repeated load is recorded, but it starts no second timer and brings no second event while
    // the unit is loading or ready.
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    AdStandInTimer::After(script.loadLatency, liveness_.Watch(), [this, adUnitId, format] {
        Unit& u = units_[Key(adUnitId, format)];
        // Cleared on both outcomes, so a unit whose load failed can be loaded again.
        u.loading = false;
        AdEvent event;
        event.format = format;
        event.info = Info(adUnitId, format, "");
        if (script.NextLoadFails()) {
            event.kind = AdEvent::Kind::LoadFailed;
            event.errorCode = 204;
            event.errorMessage = "No fill";
        } else {
            // Set before the event is posted, so a listener can call Show straight from the Loaded
            // callback.
            u.ready = true;
            event.kind = AdEvent::Kind::Loaded;
        }
        Post(event);
    });
}

bool LocalMediationService::Ready(const std::string& adUnitId, AdFormat format) const {
    // Uses find, so asking about an unknown unit answers false without adding an entry.
    auto it = units_.find(Key(adUnitId, format));
    return it != units_.end() && it->second.ready;
}

void LocalMediationService::Show(const std::string& adUnitId, const std::string& placement, AdFormat format) {
    RecordAdServiceCall("show", CallParams(adUnitId, format, placement));
    AdEvent event;
    event.format = format;
    event.info = Info(adUnitId, format, placement);
    Unit& unit = units_[Key(adUnitId, format)];
    // Kept before the flag is cleared, because the error text below depends on it.
    const bool wasReady = unit.ready;
    // A failed display also uses up the ad. With script.displayFailure set, a ready unit reports
    // "Display failed"; a second Show without a new Load finds ready false and reports "Ad not
    // ready".
    if (!wasReady || script.displayFailure || AdStandInOverlay::IsShowingFullScreen()) {
        unit.ready = false;
        event.kind = AdEvent::Kind::DisplayFailed;
        event.errorCode = -23;
        event.errorMessage = wasReady ? "Display failed" : "Ad not ready";
        Post(event);
        return;
    }
    unit.ready = false;
    const bool rewarded = format == AdFormat::Rewarded;
    // Copied now, so the callbacks keep the timing that held when the ad opened even if script
    // changes meanwhile.
    const RewardTiming timing = script.rewardTiming;
    AdStandInOverlay::FullScreenAd ad;
    ad.format = Title(format);
    ad.placement = placement;
    ad.adUnitId = adUnitId;
    ad.rewarded = rewarded;
    ad.seconds = rewarded ? script.rewardedSeconds : script.interstitialSeconds;
    // The overlay holds the callbacks below and may outlive this service, so each one tests this
    // watch before it uses `this`.
    auto alive = liveness_.Watch();
    ad.onCountdownEnd = [this, alive, event, rewarded, timing] {
        if (alive.expired() || !rewarded || timing != RewardTiming::BeforeClose) return;
        AdEvent reward = event;
        reward.kind = AdEvent::Kind::RewardReceived;
        Post(reward);
    };
    // Hidden is posted before a late reward. With AfterClose, closing with watched false posts
    // Hidden alone, and watched true posts Hidden, then RewardReceived. With BeforeClose the
    // reward was already posted at the end of the countdown, so closing adds only Hidden.
    ad.onClose = [this, alive, event, rewarded, timing](bool watched) {
        if (alive.expired()) return;
        AdEvent hidden = event;
        hidden.kind = AdEvent::Kind::Hidden;
        Post(hidden);
        if (rewarded && watched && timing == RewardTiming::AfterClose) {
            AdEvent reward = event;
            reward.kind = AdEvent::Kind::RewardReceived;
            Post(reward);
        }
    };
    ad.onClick = [this, alive, event] {
        if (alive.expired()) return;
        AdEvent click = event;
        click.kind = AdEvent::Kind::Clicked;
        Post(click);
    };
    AdStandInOverlay::ShowFullScreen(std::move(ad));
    // Each event is a copy of the shared one with its own kind, so format, unit and placement
    // agree across the whole impression. Displayed is queued before RevenuePaid.
    AdEvent displayed = event;
    displayed.kind = AdEvent::Kind::Displayed;
    Post(displayed);
    AdEvent paid = event;
    paid.kind = AdEvent::Kind::RevenuePaid;
    paid.info.revenue = script.revenuePerImpression;
    Post(paid);
}

void LocalMediationService::CreateBanner(const std::string& adUnitId, BannerPosition) {
    RecordAdServiceCall("create_banner", CallParams(adUnitId, AdFormat::Banner));
    Unit& unit = units_[Key(adUnitId, AdFormat::Banner)];
    unit.format = AdFormat::Banner;
    // ShowBanner ignores a unit without this flag. The entry may already exist, because setting a
    // background colour creates it, and that colour is kept here.
    unit.created = true;
}

void LocalMediationService::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                    const std::string& value) {
    ServiceParams params = CallParams(adUnitId, AdFormat::Banner);
    params.push_back(ServiceParam::Text(key, value));
    RecordAdServiceCall("banner_parameter", params);
}

// Only stores the colour. ShowBanner reads it, so a change made while the banner is up appears the
// next time it is shown.
void LocalMediationService::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    units_[Key(adUnitId, AdFormat::Banner)].background = color;
}

void LocalMediationService::ShowBanner(const std::string& adUnitId) {
    auto it = units_.find(Key(adUnitId, AdFormat::Banner));
    if (it == units_.end() || !it->second.created) return;
    // One banner can be up at a time; a second request is neither recorded nor paid.
    if (AdStandInOverlay::IsBannerShowing()) return;
    RecordAdServiceCall("show_banner", CallParams(adUnitId, AdFormat::Banner));
    AdStandInOverlay::ShowBanner(adUnitId, it->second.background);
    AdEvent paid;
    paid.kind = AdEvent::Kind::RevenuePaid;
    paid.format = AdFormat::Banner;
    paid.info = Info(adUnitId, AdFormat::Banner, "");
    // A banner pays a tenth of a full-screen impression: 0.01 in the script gives 0.001 here.
    paid.info.revenue = script.revenuePerImpression / 10;
    Post(paid);
}

void LocalMediationService::HideBanner(const std::string& adUnitId) {
    if (!AdStandInOverlay::IsBannerShowing()) return;
    RecordAdServiceCall("hide_banner", CallParams(adUnitId, AdFormat::Banner));
    AdStandInOverlay::HideBanner();
}

engine::Rect LocalMediationService::GetBannerLayout(const std::string&) const { return AdStandInOverlay::BannerRect(); }

void LocalMediationService::CreateMRec(const std::string& adUnitId, BannerPosition) {
    RecordAdServiceCall("create_mrec", CallParams(adUnitId, AdFormat::Mrec));
    units_[Key(adUnitId, AdFormat::Mrec)].format = AdFormat::Mrec;
    units_[Key(adUnitId, AdFormat::Mrec)].created = true;
}

// Records the call and nothing more: no panel is drawn and no event is posted.
void LocalMediationService::ShowMRec(const std::string& adUnitId, const std::string& placement) {
    auto it = units_.find(Key(adUnitId, AdFormat::Mrec));
    if (it == units_.end() || !it->second.created) return;  // never set up by the game
    RecordAdServiceCall("show_mrec", CallParams(adUnitId, AdFormat::Mrec, placement));
}

void LocalMediationService::HideMRec(const std::string& adUnitId) {
    auto it = units_.find(Key(adUnitId, AdFormat::Mrec));
    if (it == units_.end() || !it->second.created) return;
    RecordAdServiceCall("hide_mrec", CallParams(adUnitId, AdFormat::Mrec));
}

void LocalMediationService::ShowCmpForExistingUser(ConsentCallback onDone) {
    RecordAdServiceCall("consent_flow", {});
    auto alive = liveness_.Watch();
    // Choice 0 accepts and any other index rejects. A panel destroyed without a choice answers
    // with its last button, index 1, and so counts as a rejection. The callback's first argument
    // is true for both answers: it tells that the dialog was answered, not that consent was given.
    bool shown = PlatformOverlay::ShowChoice(
        "Privacy choices", "We and our ad partners use data to show ads. You can change this at any time.",
        {"Accept all", "Reject all"}, [onDone, alive](int choice) {
            if (alive.expired()) return;
            RecordAdServiceCall("consent_choice", {ServiceParam::Text("choice", choice == 0 ? "accept" : "reject")});
            if (onDone) onDone(true, choice == 0 ? "accepted" : "rejected");
        });
    if (!shown && onDone)
        engine::MainThreadDispatcher::PostIfAlive(alive, [onDone] { onDone(false, "consent flow unavailable"); });
}

std::string LocalMediationService::PlatformName() const {
    return engine::Settings::GetString("ads.platform_name", "StandInMediation");
}

}  // namespace platform
