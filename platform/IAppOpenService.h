#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// One loaded app-open ad. The owner attaches its handlers, then calls Show; the service raises them on
// the main thread.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
    std::function<void(double valueUsd)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;

    virtual void Show() = 0;
    // Drops the ad without showing it.
    virtual void Destroy() = 0;
    virtual const std::string& AdUnitId() const = 0;
};

// The mobile-ads service used for app-open ads.
class IAppOpenService {
public:
    using InitCallback = std::function<void()>;
    // Exactly one of ad and error is set.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;
    enum class Orientation { Portrait = 0, Landscape = 1 };

    virtual ~IAppOpenService() = default;
    virtual void Initialize(InitCallback onReady) = 0;
    // Requests one ad; the completion runs once, on the main thread.
    virtual void Load(const std::string& adUnitId, Orientation orientation, LoadCallback onLoaded) = 0;
};

}  // namespace platform
