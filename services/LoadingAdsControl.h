#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Routine;
}  // namespace engine

// An overlay a popup places over itself while it waits up to 10 s for a rewarded ad to load; then it
// hands control back through the callback or gives up with a toast.
class LoadingAdsControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadingObj;
    bool isCheckShowAds = false;
    int numbShow = 0;

    static constexpr float WAIT_SECONDS = 10;
    static constexpr float CHECK_STEP = 0.15f;
    static constexpr const char* TERM_NO_ADS = "no_ads_alert";

    void OnEnable() override;
    void ShowAds(std::function<void()> OnRewardCanShow);

private:
    engine::Routine CheckShowAds(std::function<void()> OnRewardCanShow);
    void SetLoading(bool visible);
};
