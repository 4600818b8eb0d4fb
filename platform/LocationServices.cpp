/*
 * Keeps the current location service in one shared slot, which Location reads and SetLocation
 * replaces.
 */
#include "platform/LocationServices.h"

#include "platform/LocalLocationService.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

// A function-local static is built on first use, whatever the start-up order of other files.
std::shared_ptr<ILocationService>& Slot() {
    static std::shared_ptr<ILocationService> slot;
    return slot;
}

}  // namespace

ILocationService& LocationServices::Location() { return LocalUnlessSet<LocalLocationService>(Slot()); }

void LocationServices::SetLocation(std::shared_ptr<ILocationService> service) { Slot() = std::move(service); }

}  // namespace platform
