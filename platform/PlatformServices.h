#pragma once

#include <memory>

namespace platform {

class IShareSheet;
class IUrlOpener;
class IReviewPrompt;
class INotifications;
class IHaptics;
class IDeviceRegion;
class INetworkTime;
class IPurchases;

// Where the game reaches the phone services. Each starts as its desktop stand-in; tests put in a
// scripted double with the setter (nullptr restores the stand-in). Main thread only.
class PlatformServices {
public:
    static IShareSheet& ShareSheet();
    static IUrlOpener& UrlOpener();
    static IReviewPrompt& ReviewPrompt();
    static INotifications& Notifications();
    static IHaptics& Haptics();
    static IDeviceRegion& DeviceRegion();
    // The network time the setting NETWORK_TIME_SETTING chooses: "device" (the default, the desktop
    // stand-in serving the device clock) or "http" (the endpoints of HttpNetworkTime). Another value is
    // logged once and gives the stand-in.
    static INetworkTime& NetworkTime();
    // The in-app store: the desktop stand-in (LocalPurchases) with its ledger in the data folder.
    static IPurchases& Purchases();

    static void SetShareSheet(std::shared_ptr<IShareSheet> service);
    static void SetUrlOpener(std::shared_ptr<IUrlOpener> service);
    static void SetReviewPrompt(std::shared_ptr<IReviewPrompt> service);
    static void SetNotifications(std::shared_ptr<INotifications> service);
    static void SetHaptics(std::shared_ptr<IHaptics> service);
    static void SetDeviceRegion(std::shared_ptr<IDeviceRegion> service);
    // A double set here answers whatever the setting says.
    static void SetNetworkTime(std::shared_ptr<INetworkTime> service);
    static void SetPurchases(std::shared_ptr<IPurchases> service);

    static constexpr const char* NETWORK_TIME_SETTING = "network_time_source";
    static constexpr const char* NETWORK_TIME_DEVICE = "device";
    static constexpr const char* NETWORK_TIME_HTTP = "http";

    // Every service back to its desktop stand-in.
    static void UseLocal();
};

}  // namespace platform
