/*
 * Simulates ad mediation by logging calls, tracking which ads are ready and raising events to one
 * listener. A load ends in Answer, which marks the ad ready or reports a failure; Show uses that
 * readiness up and posts the display events; FinishShow or DropShow then ends the ad. One set of
 * showing fields is shared by all full-screen formats, so a new show replaces the previous one.
 */
#include "platform/ScriptedMediationService.h"

#include "engine/core/Time.h"

namespace platform {

void ScriptedMediationService::Record(const std::string& what, AdFormat format, const std::string& unit,
                                      const std::string& placement) {
    calls_.push_back({what, format, unit, placement, engine::Time::time});
}

// Both the name and the format must match. Calls with no format of their own, such as "init" and
// "consent", are logged as Interstitial and must be looked up that way.
std::vector<ScriptedMediationService::Call> ScriptedMediationService::CallsOf(const std::string& what,
                                                                              AdFormat format) const {
    std::vector<Call> out;
    for (const auto& call : calls_)
        if (call.what == what && call.format == format) out.push_back(call);
    return out;
}

void ScriptedMediationService::SetUserId(const std::string& userId) {
    // The user id travels in the call's adUnitId field, as the SDK key does below.
    Record("user_id", AdFormat::Interstitial, userId);
}

void ScriptedMediationService::SetSdkKey(const std::string& sdkKey) {
    Record("sdk_key", AdFormat::Interstitial, sdkKey);
}

void ScriptedMediationService::InitializeSdk(InitCallback onInitialized) {
    Record("init", AdFormat::Interstitial, "");
    // Stored rather than captured by the posted task, so CompleteInitialize can be called by hand
    // as well as by the dispatcher.
    onInitialized_ = std::move(onInitialized);
    if (autoInitialize)
        engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this] { CompleteInitialize(); });
}

void ScriptedMediationService::CompleteInitialize() {
    // Whichever completion comes first wins; a posted one that arrives after a manual one does not
    // call back again.
    if (initialized_) return;
    // Set before the callback, so IsInitialized is already true inside it.
    initialized_ = true;
    if (onInitialized_) onInitialized_();
}

AdEvent ScriptedMediationService::Event(AdEvent::Kind kind, AdFormat format, const std::string& unit,
                                        const std::string& placement) const {
    AdEvent event;
    event.kind = kind;
    event.format = format;
    event.info.adUnitIdentifier = unit;
    event.info.adFormat = AdFormatName(format);
    event.info.networkName = script.networkName;
    event.info.placement = placement;
    return event;
}

void ScriptedMediationService::Emit(AdEvent event) {
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, event] {
        // The listener is looked up when the task runs, so one set after Emit but before the drain
        // still receives the event.
        if (listener_) listener_(event);
    });
}

void ScriptedMediationService::SetReady(AdFormat format, const std::string& adUnitId, bool ready) {
    ready_[Key(adUnitId, format)] = ready;
}

void ScriptedMediationService::Load(const std::string& adUnitId, AdFormat format) {
    Record("load", format, adUnitId);
    if (holdLoads) {
        held_.emplace_back(adUnitId, format);
        return;
    }
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, adUnitId, format] { Answer(adUnitId, format); });
}

void ScriptedMediationService::AnswerLoads() {
    // Taken out first, so loads that a listener requests while holdLoads is set wait for the next
    // AnswerLoads.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& [unit, format] : held) Answer(unit, format);
}

// Calls the listener directly instead of through Emit, because the wait has already happened in
// the dispatcher or in held_. One scripted outcome is drawn per answer, not per request, so held
// loads draw theirs only when released.
void ScriptedMediationService::Answer(const std::string& adUnitId, AdFormat format) {
    if (script.NextLoadFails()) {
        AdEvent event = Event(AdEvent::Kind::LoadFailed, format, adUnitId, "");
        event.errorCode = 204;
        event.errorMessage = "No fill";
        if (listener_) listener_(event);
        return;
    }
    // Set before the event, so a listener can show the ad from inside its Loaded callback.
    ready_[Key(adUnitId, format)] = true;
    if (listener_) listener_(Event(AdEvent::Kind::Loaded, format, adUnitId, ""));
}

bool ScriptedMediationService::Ready(const std::string& adUnitId, AdFormat format) const {
    auto it = ready_.find(Key(adUnitId, format));
    // A unit that was never loaded counts as not ready.
    return it != ready_.end() && it->second;
}

void ScriptedMediationService::Show(const std::string& adUnitId, const std::string& placement, AdFormat format) {
    Record("show", format, adUnitId, placement);
    // Read before the flag is cleared. Any attempt uses the ad up, even one that fails to display,
    // so the unit needs a new load or SetReady before it can show again.
    const bool wasReady = Ready(adUnitId, format);
    ready_[Key(adUnitId, format)] = false;
    if (!wasReady || script.displayFailure) {
        AdEvent event = Event(AdEvent::Kind::DisplayFailed, format, adUnitId, placement);
        event.errorCode = -23;
        // A ready ad with displayFailure set reports "Display failed"; an ad that was not ready
        // reports "Ad not ready" whether or not displayFailure is set.
        event.errorMessage = wasReady ? "Display failed" : "Ad not ready";
        Emit(event);
        return;
    }
    showing_ = true;
    showingFormat_ = format;
    showingUnit_ = adUnitId;
    showingPlacement_ = placement;
    // Displayed is posted first, then RevenuePaid, and with autoFinish the closing events after
    // both.
    Emit(Event(AdEvent::Kind::Displayed, format, adUnitId, placement));
    AdEvent paid = Event(AdEvent::Kind::RevenuePaid, format, adUnitId, placement);
    paid.info.revenue = revenue;
    Emit(paid);
    if (autoFinish) FinishShow(true);
}

bool ScriptedMediationService::FinishShow(bool watchedToEnd) {
    if (!showing_) return false;
    // Cleared at once, although the events are only posted, so a second FinishShow returns false
    // and posts nothing.
    showing_ = false;
    const bool rewarded = showingFormat_ == AdFormat::Rewarded;
    const auto reward = Event(AdEvent::Kind::RewardReceived, showingFormat_, showingUnit_, showingPlacement_);
    const auto hidden = Event(AdEvent::Kind::Hidden, showingFormat_, showingUnit_, showingPlacement_);
    // A rewarded ad watched to the end posts RewardReceived then Hidden with BeforeClose, and
    // Hidden then RewardReceived with AfterClose. Closed early, or in another format, it posts
    // Hidden alone.
    if (rewarded && watchedToEnd && script.rewardTiming == RewardTiming::BeforeClose) Emit(reward);
    Emit(hidden);
    if (rewarded && watchedToEnd && script.rewardTiming == RewardTiming::AfterClose) Emit(reward);
    return true;
}

bool ScriptedMediationService::DropShow() {
    if (!showing_) return false;
    // Nothing is posted, so the listener sees Displayed with no Hidden after it.
    showing_ = false;
    return true;
}

void ScriptedMediationService::CreateBanner(const std::string& adUnitId, BannerPosition) {
    Record("create_banner", AdFormat::Banner, adUnitId);
}

void ScriptedMediationService::SetBannerExtraParameter(const std::string&, const std::string& key,
                                                       const std::string& value) {
    bannerParameters[key] = value;
}

void ScriptedMediationService::SetBannerBackgroundColor(const std::string&, engine::Color color) {
    bannerBackground = color;
}

void ScriptedMediationService::ShowBanner(const std::string& adUnitId) {
    Record("show_banner", AdFormat::Banner, adUnitId);
    bannerVisible_ = true;
}

void ScriptedMediationService::HideBanner(const std::string& adUnitId) {
    Record("hide_banner", AdFormat::Banner, adUnitId);
    bannerVisible_ = false;
}

engine::Rect ScriptedMediationService::GetBannerLayout(const std::string&) const {
    // The same 1080 by 170 rectangle for any unit while a banner is visible, and an empty one
    // otherwise.
    return bannerVisible_ ? engine::Rect(0, 0, 1080, 170) : engine::Rect();
}

void ScriptedMediationService::CreateMRec(const std::string& adUnitId, BannerPosition) {
    Record("create_mrec", AdFormat::Mrec, adUnitId);
}
void ScriptedMediationService::ShowMRec(const std::string& adUnitId, const std::string& placement) {
    Record("show_mrec", AdFormat::Mrec, adUnitId, placement);
}
void ScriptedMediationService::HideMRec(const std::string& adUnitId) { Record("hide_mrec", AdFormat::Mrec, adUnitId); }

void ScriptedMediationService::ShowCmpForExistingUser(ConsentCallback onDone) {
    Record("consent", AdFormat::Interstitial, "");
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [onDone] {
        // Consent is granted whatever script.consentRegion says.
        if (onDone) onDone(true, "accepted");
    });
}

}  // namespace platform
