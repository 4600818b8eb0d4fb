/*
 * Plays the part of an app-open ad service with timers and an overlay. A load waits for the
 * script's latency, then hands its callback either a new ad or an error text. Showing that ad
 * opens the overlay, and its events go through the dispatcher to whichever handlers the holder has
 * set. Requests and events are also recorded as service calls.
 */
#include "platform/LocalAppOpenService.h"

#include "engine/core/Dispatch.h"
#include "platform/AdStandInOverlay.h"
#include "platform/AdStandInTimer.h"

namespace platform {
namespace {

// Must be owned by a shared_ptr, as Load does: weak_from_this would otherwise be empty and no
// handler would run.
class LocalAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
public:
    LocalAppOpenAd(std::string unit, AdStandInScript script) : unit_(std::move(unit)), script_(std::move(script)) {}

    void Show() override {
        RecordAdServiceCall("app_open_show", {ServiceParam::Text("ad_unit", unit_)});
        // An ad can be shown once. A second Show, a scripted failure or another full-screen ad on
        // display ends in the failed event.
        if (shown_ || script_.displayFailure || AdStandInOverlay::IsShowingFullScreen()) {
            Raise([](LocalAppOpenAd& ad) {
                if (ad.OnAdFullScreenContentFailed) ad.OnAdFullScreenContentFailed("Display failed");
            }, "failed");
            return;
        }
        shown_ = true;
        AdStandInOverlay::FullScreenAd overlay;
        overlay.format = "App-open ad";
        overlay.placement = "app_open";
        overlay.adUnitId = unit_;
        overlay.seconds = script_.interstitialSeconds;
        // The overlay callbacks hold the ad weakly, so an open overlay does not keep it alive;
        // once the ad is gone they do nothing.
        std::weak_ptr<LocalAppOpenAd> weak = weak_from_this();
        overlay.onClose = [weak](bool) {
            if (auto self = weak.lock())
                self->Raise([](LocalAppOpenAd& ad) {
                    if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
                }, "closed");
        };
        overlay.onClick = [weak] {
            if (auto self = weak.lock())
                self->Raise([](LocalAppOpenAd& ad) {
                    if (ad.OnAdClicked) ad.OnAdClicked();
                }, "clicked");
        };
        AdStandInOverlay::ShowFullScreen(std::move(overlay));
        // Posted, not called, so Show returns before the handlers run and the caller may still set
        // them after it.
        Raise([](LocalAppOpenAd& ad) {
            if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
            if (ad.OnAdImpressionRecorded) ad.OnAdImpressionRecorded();
        }, "opened");
        const double revenue = script_.revenuePerImpression;
        Raise([revenue](LocalAppOpenAd& ad) {
            if (ad.OnAdPaid) ad.OnAdPaid(revenue);
        }, "paid");
    }
    // Marking the ad as shown makes any later Show fail.
    void Destroy() override { shown_ = true; }
    const std::string& AdUnitId() const override { return unit_; }

private:
    // The ad's events reach the main thread through the dispatcher, while someone still holds the ad.
    template <class F>
    void Raise(F handler, const char* what) {
        std::weak_ptr<LocalAppOpenAd> weak = weak_from_this();
        std::string name = std::string("app_open_") + what;
        std::string unit = unit_;
        // The name and unit are copied into the task because the event is recorded even when the
        // ad has gone; the handler runs only if it still exists.
        engine::MainThreadDispatcher::Post([weak, handler, name, unit] {
            RecordAdServiceCall(name, {ServiceParam::Text("ad_unit", unit)});
            if (auto self = weak.lock()) handler(*self);
        });
    }

    std::string unit_;
    AdStandInScript script_;
    bool shown_ = false;
};

}  // namespace

LocalAppOpenService::LocalAppOpenService() : script(AdStandInScript::FromSettings("ads.standin.app_open")) {}

void LocalAppOpenService::Initialize(InitCallback onReady) {
    RecordAdServiceCall("app_open_initialize", {});
    AdStandInTimer::After(0.2f, liveness_.Watch(), [onReady] {
        if (onReady) onReady();
    });
}

void LocalAppOpenService::Load(const std::string& adUnitId, Orientation, LoadCallback onLoaded) {
    RecordAdServiceCall("app_open_load", {ServiceParam::Text("ad_unit", adUnitId)});
    // The callback reads the script through `this`, hence the liveness_ watch passed along with
    // it.
    AdStandInTimer::After(script.loadLatency, liveness_.Watch(), [this, adUnitId, onLoaded] {
        // The script is asked before onLoaded is checked, so a load without a callback is still
        // recorded with its outcome.
        const bool fails = script.NextLoadFails();
        RecordAdServiceCall(fails ? "app_open_load_failed" : "app_open_loaded", {ServiceParam::Text("ad_unit", adUnitId)});
        if (!onLoaded) return;
        if (fails)
            onLoaded(nullptr, "No fill");
        else
            onLoaded(std::make_shared<LocalAppOpenAd>(adUnitId, script), "");
    });
}

}  // namespace platform
