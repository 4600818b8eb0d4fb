#pragma once

#include "engine/core/Component.h"

// The ad gate. For now only the banner switch the foundation drives; the mediation layer comes later.
class AdsManager : public engine::Component {
public:
    static inline engine::Ref<AdsManager> Ins;
    static inline bool isNoAds = false;  // ads removed for this run
    bool isMkt = false;                  // marketing build: no ad is shown

    void Awake() override;

    // Shows the banner unless ads are removed (isNoAds, the save record's isNoAds, a VIP pass, a
    // marketing build).
    void ShowBanner();
    void HideBanner();
    bool IsBannerShowing() const { return bannerShowing; }

private:
    bool bannerShowing = false;
};
