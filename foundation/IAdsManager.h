#pragma once

// What the foundation asks of the ad gate (AdsManager, in the services layer above). The gate plugs
// itself into Seam<IAdsManager> while it lives.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void HideMREC() = 0;
    // Ads are removed for the rest of the run (AdsManager::isNoAds) and the mediation banner goes.
    virtual void RemoveAds() = 0;
};
