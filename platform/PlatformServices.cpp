/*
 * Gives the game one current instance of each platform service and lets it be replaced. The
 * shared_ptr slots live in a single Services object; a getter returns what its slot holds, or the
 * local implementation when nothing was set. Network time is the exception, as a setting chooses
 * between two local implementations. The slots own the services, so a reference from a getter
 * should not be kept across a Set call or UseLocal.
 */
#include "platform/PlatformServices.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "platform/HttpNetworkTime.h"
#include "platform/LocalDeviceRegion.h"
#include "platform/LocalHaptics.h"
#include "platform/LocalNetworkTime.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalPurchases.h"
#include "platform/LocalReviewPrompt.h"
#include "platform/LocalShareSheet.h"
#include "platform/LocalUrlOpener.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

// Network time has three slots, so switching the setting back and forth leaves both local
// implementations in place, and neither is mistaken for a double.
struct Services {
    std::shared_ptr<IShareSheet> shareSheet;
    std::shared_ptr<IUrlOpener> urlOpener;
    std::shared_ptr<IReviewPrompt> reviewPrompt;
    std::shared_ptr<INotifications> notifications;
    std::shared_ptr<IHaptics> haptics;
    std::shared_ptr<IDeviceRegion> deviceRegion;
    std::shared_ptr<INetworkTime> networkTime;  // a double
    std::shared_ptr<INetworkTime> localNetworkTime;
    std::shared_ptr<INetworkTime> httpNetworkTime;
    std::shared_ptr<IPurchases> purchases;
};

// Built on first use, so a getter called during static initialization still finds its slots.
Services& S() {
    static Services s;
    return s;
}

// Read at every request, so a settings change takes effect at the next one.
bool NetworkTimeOverHttp() {
    const std::string choice =
        engine::Settings::GetString(PlatformServices::NETWORK_TIME_SETTING, PlatformServices::NETWORK_TIME_DEVICE);
    if (choice == PlatformServices::NETWORK_TIME_HTTP) return true;
    if (choice != PlatformServices::NETWORK_TIME_DEVICE) {
        // The set remembers values already reported, and the lock protects it if requests come
        // from several threads.
        static std::mutex mutex;
        static std::set<std::string> warned;
        std::lock_guard lock(mutex);
        // insert reports true only for a new value, so a misspelt "htpp" is logged once however
        // often the time is requested, while a different wrong value gets its own warning.
        if (warned.insert(choice).second)
            engine::Log::Warning(std::string("Settings: ") + PlatformServices::NETWORK_TIME_SETTING + " '" + choice +
                                 "' is neither device nor http; the device clock serves the network time");
    }
    return false;
}

}  // namespace

IShareSheet& PlatformServices::ShareSheet() { return LocalUnlessSet<LocalShareSheet>(S().shareSheet); }
IUrlOpener& PlatformServices::UrlOpener() { return LocalUnlessSet<LocalUrlOpener>(S().urlOpener); }
IReviewPrompt& PlatformServices::ReviewPrompt() { return LocalUnlessSet<LocalReviewPrompt>(S().reviewPrompt); }
INotifications& PlatformServices::Notifications() { return LocalUnlessSet<LocalNotifications>(S().notifications); }
IHaptics& PlatformServices::Haptics() { return LocalUnlessSet<LocalHaptics>(S().haptics); }
IDeviceRegion& PlatformServices::DeviceRegion() { return LocalUnlessSet<LocalDeviceRegion>(S().deviceRegion); }
INetworkTime& PlatformServices::NetworkTime() {
    // A double wins before the setting is even read, so a bad setting logs nothing while one is in
    // place.
    if (S().networkTime) return *S().networkTime;
    if (NetworkTimeOverHttp()) return LocalUnlessSet<HttpNetworkTime>(S().httpNetworkTime);
    return LocalUnlessSet<LocalNetworkTime>(S().localNetworkTime);
}

void PlatformServices::SetShareSheet(std::shared_ptr<IShareSheet> service) { S().shareSheet = std::move(service); }
void PlatformServices::SetUrlOpener(std::shared_ptr<IUrlOpener> service) { S().urlOpener = std::move(service); }
void PlatformServices::SetReviewPrompt(std::shared_ptr<IReviewPrompt> service) { S().reviewPrompt = std::move(service); }
void PlatformServices::SetNotifications(std::shared_ptr<INotifications> service) {
    S().notifications = std::move(service);
}
void PlatformServices::SetHaptics(std::shared_ptr<IHaptics> service) { S().haptics = std::move(service); }
void PlatformServices::SetDeviceRegion(std::shared_ptr<IDeviceRegion> service) {
    S().deviceRegion = std::move(service);
}

// Replaces only the double; nullptr hands the choice back to the setting.
void PlatformServices::SetNetworkTime(std::shared_ptr<INetworkTime> service) { S().networkTime = std::move(service); }

IPurchases& PlatformServices::Purchases() { return LocalUnlessSet<LocalPurchases>(S().purchases); }
void PlatformServices::SetPurchases(std::shared_ptr<IPurchases> service) { S().purchases = std::move(service); }

// Empties every slot at once, doubles and local services alike. State held by the old objects is
// not carried over: a new LocalNotifications, for example, numbers from 1 again. The values
// already warned about are kept outside the slots and stay remembered.
void PlatformServices::UseLocal() { S() = Services{}; }

}  // namespace platform
