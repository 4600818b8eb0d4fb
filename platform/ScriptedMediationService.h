#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Dispatch.h"
#include "platform/AdStandInScript.h"
#include "platform/StandInMediationService.h"

namespace platform {

// Test double of the mediation service: records every call with the game time it came at, answers loads
// from `script` on the next dispatcher drain (or holds them), and keeps a shown ad open until the test
// ends it with FinishShow. Callbacks go through the dispatcher like the real service's.
class ScriptedMediationService : public StandInMediationService {
public:
    struct Call {
        std::string what;  // "init", "load", "show", "show_banner", "hide_banner", "consent"...
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        double time = 0;   // engine::Time::time when called
    };

    AdStandInScript script;
    bool autoInitialize = true;  // InitializeSdk answers on the next drain
    bool holdLoads = false;      // loads wait for AnswerLoads
    bool autoFinish = false;     // a shown ad ends at once, watched to the end
    double revenue = 0.01;       // revenue of each impression
    std::string country = "FR";

    // Ends the ad on screen: watched to the end or closed early; the reward follows script.rewardTiming.
    bool FinishShow(bool watchedToEnd);
    // Ends the ad on screen with no callback at all (a lost close).
    bool DropShow();
    // Answers the held loads with the script.
    void AnswerLoads();
    // Completes initialisation when autoInitialize is off.
    void CompleteInitialize();
    // Delivers any event, as the service would.
    void Emit(AdEvent event);
    // An ad ready at once, without a load.
    void SetReady(AdFormat format, const std::string& adUnitId, bool ready);

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(const std::string& what, AdFormat format) const;
    bool IsShowing() const { return showing_; }
    bool BannerVisible() const { return bannerVisible_; }

    void SetListener(Listener listener) override { listener_ = std::move(listener); }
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
    std::string CountryCode() const override { return country; }
    std::string PlatformName() const override { return "StandInMediation"; }

    std::map<std::string, std::string> bannerParameters;
    engine::Color bannerBackground;

private:
    void Record(const std::string& what, AdFormat format, const std::string& unit, const std::string& placement = "");
    void Load(const std::string& adUnitId, AdFormat format) override;
    bool Ready(const std::string& adUnitId, AdFormat format) const override;
    void Show(const std::string& adUnitId, const std::string& placement, AdFormat format) override;
    AdEvent Event(AdEvent::Kind kind, AdFormat format, const std::string& unit, const std::string& placement) const;
    void Answer(const std::string& adUnitId, AdFormat format);

    Listener listener_;
    InitCallback onInitialized_;
    bool initialized_ = false;
    std::map<std::string, bool> ready_;
    std::vector<std::pair<std::string, AdFormat>> held_;
    bool showing_ = false;
    bool bannerVisible_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    std::string showingUnit_, showingPlacement_;
    std::vector<Call> calls_;
    engine::Liveness liveness_;
};

}  // namespace platform
