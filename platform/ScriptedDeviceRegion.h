#pragma once

#include <string>

#include "platform/IDeviceRegion.h"

namespace platform {

// Test double: answers `region` as set.
class ScriptedDeviceRegion : public IDeviceRegion {
public:
    explicit ScriptedDeviceRegion(std::string code = "") : region(std::move(code)) {}
    std::string GetRegion() override {
        ++lookups;
        return region;
    }
    std::string region;
    int lookups = 0;
};

}  // namespace platform
