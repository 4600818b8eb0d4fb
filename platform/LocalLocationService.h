#pragma once

#include "platform/ILocationService.h"

namespace platform {

// Desktop stand-in: a desktop has no location service, so it is never enabled and never starts.
class LocalLocationService : public ILocationService {
public:
    bool isEnabledByUser() override { return false; }
    void Start() override;
    void Stop() override {}
    LocationServiceStatus status() override { return LocationServiceStatus::Stopped; }
    LocationInfo lastData() override { return {}; }
};

}  // namespace platform
