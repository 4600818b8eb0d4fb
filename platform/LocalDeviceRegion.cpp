/*
 * Finds the region from a setting or the locale variables and passes either through the same
 * two-letter check.
 */
#include "platform/LocalDeviceRegion.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

namespace platform {

std::string LocalDeviceRegion::NormalizeRegion(std::string_view code) {
    if (code.size() != 2) return "";
    std::string out;
    for (char ch : code) {
        // The ctype functions need a non-negative value, and a plain char may be negative.
        auto c = static_cast<unsigned char>(ch);
        if (c >= 128 || !std::isalpha(c)) return "";
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

std::string LocalDeviceRegion::RegionFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    auto end = locale.find_first_of(".@");
    std::string_view name = locale.substr(0, end);
    // The first separator counts: "sr_RS@latin" gives "RS", but "zh_Hant_TW" leaves "Hant_TW" and
    // so gives "".
    auto separator = name.find_first_of("_-");
    if (separator == std::string_view::npos) return "";
    return NormalizeRegion(name.substr(separator + 1));
}

std::string LocalDeviceRegion::GetRegion() {
    std::string configured = engine::Settings::GetString("device_region", "");
    if (!configured.empty()) {
        // A malformed setting gives an empty region; the locale is not tried instead.
        std::string region = NormalizeRegion(configured);
        if (region.empty()) engine::Log::Warning("Platform: device_region '" + configured + "' is not a two-letter code");
        return region;
    }
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // With LC_ALL "C" and LANG "de_DE.UTF-8" the answer is "", as LANG is not reached.
        if (value && *value) return RegionFromLocale(value);  // the first one set decides, as for the C library
    }
    return "";
}

}  // namespace platform
