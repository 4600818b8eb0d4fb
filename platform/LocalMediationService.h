#pragma once

#include <map>
#include <string>

#include "engine/core/Dispatch.h"
#include "platform/AdStandInScript.h"
#include "platform/StandInMediationService.h"

namespace platform {

// Desktop stand-in for the mediation service: ads load after a short delay and show as a full-screen
// overlay with a countdown and a close button; the banner is a strip at the bottom; consent is a small
// dialog. Behaviour comes from the "ads.standin" settings (`script`). Every call and callback is
// written to the analytics stream.
class LocalMediationService : public StandInMediationService {
public:
    LocalMediationService();

    AdStandInScript script;

    void SetListener(Listener listener) override;
    void SetUserId(const std::string& userId) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk(InitCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    engine::Rect GetBannerLayout(const std::string& adUnitId) const override;
    void CreateMRec(const std::string& adUnitId, BannerPosition position) override;
    void ShowMRec(const std::string& adUnitId, const std::string& placement) override;
    void HideMRec(const std::string& adUnitId) override;

    bool IsConsentRegion() const override { return script.consentRegion; }
    void ShowCmpForExistingUser(ConsentCallback onDone) override;
    std::string CountryCode() const override { return script.countryCode; }
    std::string PlatformName() const override;

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
        bool created = false;
        engine::Color background = engine::Color(0, 0, 0, 0);
    };
    void Load(const std::string& adUnitId, AdFormat format) override;
    bool Ready(const std::string& adUnitId, AdFormat format) const override;
    void Show(const std::string& adUnitId, const std::string& placement, AdFormat format) override;
    void Post(AdEvent event);
    AdInfo Info(const std::string& adUnitId, AdFormat format, const std::string& placement) const;

    Listener listener_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::map<std::string, Unit> units_;
    engine::Liveness liveness_;
};

}  // namespace platform
