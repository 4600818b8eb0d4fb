#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace platform {

// What the simulated ads look like in the window: a full-screen ad over everything ("AdStandIn") with
// its format, placement, a countdown and a close button, and a banner strip at the bottom
// ("AdStandInBanner"). Both survive scene changes. The countdown runs on the engine's unscaled frame time.
class AdStandInOverlay {
public:
    struct FullScreenAd {
        std::string format;     // shown as the title: "Interstitial ad", "Rewarded ad", "App-open ad"
        std::string placement;
        std::string adUnitId;
        float seconds = 5;
        bool rewarded = false;  // an early close is a skip
        std::function<void()> onCountdownEnd;
        std::function<void(bool watchedToEnd)> onClose;
        std::function<void()> onClick;
    };

    static void ShowFullScreen(FullScreenAd ad);
    static bool IsShowingFullScreen();
    // Closes the full-screen ad as its close button would.
    static void CloseFullScreen();

    static void ShowBanner(const std::string& adUnitId, engine::Color background);
    static void HideBanner();
    static bool IsBannerShowing();
    // The strip's rectangle in canvas units (origin bottom-left of the 1080 x 1920 canvas).
    static engine::Rect BannerRect();

    static constexpr float BANNER_HEIGHT = 170;
    static constexpr int FULL_SCREEN_SORTING_ORDER = 29950;
    static constexpr int BANNER_SORTING_ORDER = 29000;
};

}  // namespace platform
