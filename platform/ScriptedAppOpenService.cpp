/*
 * Answers load requests with scripted outcomes and hands out ads that report back to the service
 * that made them. Load either posts its answer to the main-thread dispatcher or parks it until
 * AnswerLoads, and both routes end in Answer. An ad's Show registers it as the one on screen,
 * which CloseShown or FailShown then ends once.
 */
#include "platform/ScriptedAppOpenService.h"

#include "engine/core/Time.h"

namespace platform {

class ScriptedAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<ScriptedAppOpenAd> {
public:
    ScriptedAppOpenAd(ScriptedAppOpenService* service, std::weak_ptr<void> alive, std::string unit)
        : service_(service), alive_(std::move(alive)), unit_(std::move(unit)) {}

    void Show() override {
        // The service pointer is raw, so the watch is checked before it is touched: an ad that
        // outlives its service does nothing here.
        if (alive_.expired()) return;
        service_->showCount += 1;
        service_->shown_ = weak_from_this();
        if (!service_->openOnShow) return;
        // Held weakly, so an ad released before the drain drops its opened event.
        std::weak_ptr<ScriptedAppOpenAd> weak = weak_from_this();
        engine::MainThreadDispatcher::Post([weak] {
            auto self = weak.lock();
            if (self && self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened();
        });
    }
    void Destroy() override {}
    const std::string& AdUnitId() const override { return unit_; }

private:
    ScriptedAppOpenService* service_;
    std::weak_ptr<void> alive_;
    std::string unit_;
};

void ScriptedAppOpenService::Initialize(InitCallback onReady) {
    initializeCount += 1;
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [onReady] {
        if (onReady) onReady();
    });
}

void ScriptedAppOpenService::Load(const std::string& adUnitId, Orientation, LoadCallback onLoaded) {
    loadTimes.push_back(engine::Time::time);
    loadUnits.push_back(adUnitId);
    if (holdLoads) {
        held_.emplace_back(adUnitId, std::move(onLoaded));
        return;
    }
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(),
                                              [this, onLoaded, adUnitId] { Answer(onLoaded, adUnitId); });
}

void ScriptedAppOpenService::AnswerLoads() {
    // The list is emptied first, so a load held from inside a callback waits for the next
    // AnswerLoads.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [unit, callback] : held) Answer(callback, unit);
}

void ScriptedAppOpenService::Answer(LoadCallback onLoaded, const std::string& unit) {
    bool fails = !fill;
    // Queued failures go before fill: with fill true and two queued, the first two answers fail
    // and the third succeeds. One is used up even when there is no callback.
    if (!failures_.empty()) {
        fails = failures_.front();
        failures_.pop_front();
    }
    if (!onLoaded) return;
    if (fails)
        onLoaded(nullptr, "No fill");
    else
        onLoaded(std::make_shared<ScriptedAppOpenAd>(this, liveness_.Watch(), unit), "");
}

bool ScriptedAppOpenService::CloseShown() {
    auto ad = shown_.lock();
    if (!ad) return false;
    // Cleared before the callback, so an ad shown from inside it stays registered.
    shown_.reset();
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
    return true;
}

bool ScriptedAppOpenService::FailShown(const std::string& error) {
    auto ad = shown_.lock();
    if (!ad) return false;
    shown_.reset();
    if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(error);
    return true;
}

}  // namespace platform
