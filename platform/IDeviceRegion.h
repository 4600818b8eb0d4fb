#pragma once

#include <string>

namespace platform {

// The device's two-letter region (country) code in upper case, or empty when it has none.
class IDeviceRegion {
public:
    virtual ~IDeviceRegion() = default;
    virtual std::string GetRegion() = 0;
};

}  // namespace platform
