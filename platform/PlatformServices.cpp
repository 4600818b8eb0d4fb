#include "platform/PlatformServices.h"

#include "platform/LocalDeviceRegion.h"
#include "platform/LocalHaptics.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalReviewPrompt.h"
#include "platform/LocalShareSheet.h"
#include "platform/LocalUrlOpener.h"

namespace platform {
namespace {

struct Services {
    std::shared_ptr<IShareSheet> shareSheet;
    std::shared_ptr<IUrlOpener> urlOpener;
    std::shared_ptr<IReviewPrompt> reviewPrompt;
    std::shared_ptr<INotifications> notifications;
    std::shared_ptr<IHaptics> haptics;
    std::shared_ptr<IDeviceRegion> deviceRegion;
};

Services& S() {
    static Services s;
    return s;
}

template <class Local, class Interface>
Interface& Get(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Local>();
    return *slot;
}

}  // namespace

IShareSheet& PlatformServices::ShareSheet() { return Get<LocalShareSheet>(S().shareSheet); }
IUrlOpener& PlatformServices::UrlOpener() { return Get<LocalUrlOpener>(S().urlOpener); }
IReviewPrompt& PlatformServices::ReviewPrompt() { return Get<LocalReviewPrompt>(S().reviewPrompt); }
INotifications& PlatformServices::Notifications() { return Get<LocalNotifications>(S().notifications); }
IHaptics& PlatformServices::Haptics() { return Get<LocalHaptics>(S().haptics); }
IDeviceRegion& PlatformServices::DeviceRegion() { return Get<LocalDeviceRegion>(S().deviceRegion); }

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

void PlatformServices::UseLocal() { S() = Services{}; }

}  // namespace platform
