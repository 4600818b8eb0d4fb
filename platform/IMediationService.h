#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace platform {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2, Mrec = 3 };

// What the mediation service tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;  // the network that served it
    std::string placement;
    double revenue = 0;       // US dollars, revenue callbacks only
};

// One callback of the mediation service, delivered on the main thread.
struct AdEvent {
    enum class Kind {
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,  // closed
        RewardReceived,
        RevenuePaid,
        Expanded,
        Collapsed,
    };
    Kind kind = Kind::Loaded;
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    int errorCode = 0;
    std::string errorMessage;
};

const char* AdFormatName(AdFormat format);
const char* AdEventKindName(AdEvent::Kind kind);

// The ad-mediation service: interstitial, rewarded, banner and medium-rectangle units, consent and
// revenue callbacks. Every callback is posted to the main thread before it reaches the listener.
class IMediationService {
public:
    using Listener = std::function<void(const AdEvent&)>;
    using InitCallback = std::function<void()>;
    using ConsentCallback = std::function<void(bool ok, const std::string& message)>;
    enum class BannerPosition { BottomCenter = 0, TopCenter = 1 };

    virtual ~IMediationService() = default;

    virtual void SetListener(Listener listener) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Starts the service; onInitialized runs once it is ready.
    virtual void InitializeSdk(InitCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // The banner's layout rectangle in canvas units (zero when it does not exist).
    virtual engine::Rect GetBannerLayout(const std::string& adUnitId) const = 0;

    virtual void CreateMRec(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // The service places the user in the GDPR consent region.
    virtual bool IsConsentRegion() const = 0;
    // The consent flow for an existing user; onDone reports whether it ended without an error.
    virtual void ShowCmpForExistingUser(ConsentCallback onDone) = 0;
    // The service's two-letter country code for the user.
    virtual std::string CountryCode() const = 0;
    // The mediation platform's name ("ad_platform" of the impression events).
    virtual std::string PlatformName() const = 0;
};

}  // namespace platform
