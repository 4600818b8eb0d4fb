#include "platform/PlatformServices.h"

#include "platform/LocalDeviceRegion.h"
#include "platform/LocalHaptics.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalReviewPrompt.h"
#include "platform/LocalShareSheet.h"
#include "platform/LocalUrlOpener.h"
#include "platform/ServiceSlot.h"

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

}  // namespace

IShareSheet& PlatformServices::ShareSheet() { return LocalUnlessSet<LocalShareSheet>(S().shareSheet); }
IUrlOpener& PlatformServices::UrlOpener() { return LocalUnlessSet<LocalUrlOpener>(S().urlOpener); }
IReviewPrompt& PlatformServices::ReviewPrompt() { return LocalUnlessSet<LocalReviewPrompt>(S().reviewPrompt); }
INotifications& PlatformServices::Notifications() { return LocalUnlessSet<LocalNotifications>(S().notifications); }
IHaptics& PlatformServices::Haptics() { return LocalUnlessSet<LocalHaptics>(S().haptics); }
IDeviceRegion& PlatformServices::DeviceRegion() { return LocalUnlessSet<LocalDeviceRegion>(S().deviceRegion); }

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
