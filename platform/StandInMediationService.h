#pragma once

#include <string>

#include "platform/IMediationService.h"

namespace platform {

// Base of the mediation stand-ins: the interstitial and rewarded calls go to one load, ready and show
// per format, and units are kept under a key of format and id.
class StandInMediationService : public IMediationService {
public:
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

protected:
    virtual void Load(const std::string& adUnitId, AdFormat format) = 0;
    virtual bool Ready(const std::string& adUnitId, AdFormat format) const = 0;
    virtual void Show(const std::string& adUnitId, const std::string& placement, AdFormat format) = 0;
    // Units are told apart by format too: two formats may share an id.
    static std::string Key(const std::string& adUnitId, AdFormat format);
};

}  // namespace platform
