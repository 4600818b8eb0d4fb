#pragma once

#include <string>
#include <string_view>

#include "platform/IDeviceRegion.h"

namespace platform {

// The setting "device_region" when given, else the region of the locale in LC_ALL, LC_CTYPE or LANG.
class LocalDeviceRegion : public IDeviceRegion {
public:
    std::string GetRegion() override;

    // "de_DE.UTF-8" -> "DE"; a locale without a two-letter region ("C", "de", "en_USA") -> "".
    static std::string RegionFromLocale(std::string_view locale);
    // Two ASCII letters in upper case, or "".
    static std::string NormalizeRegion(std::string_view code);
};

}  // namespace platform
