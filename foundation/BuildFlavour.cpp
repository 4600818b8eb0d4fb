/*
 * Decides whether the program acts as a release or a development build. A valid shipped setting
 * wins, and anything else falls back to the flavour compiled in; the development checks all go
 * through Name.
 */
#include "foundation/BuildFlavour.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

#ifndef PLANKORA_DEFAULT_BUILD_FLAVOUR
#define PLANKORA_DEFAULT_BUILD_FLAVOUR "release"
#endif

std::string BuildFlavour::CompiledDefault() { return PLANKORA_DEFAULT_BUILD_FLAVOUR; }

std::string BuildFlavour::Name() {
    // The data folder's settings file is the player's: it cannot turn a release build into a development one.
    const std::string value = engine::Settings::GetShippedString(SETTING, "");
    if (value == RELEASE || value == DEVELOPMENT) return value;
    if (!value.empty()) {
        // Name runs at each check, so the set limits the warning to one per bad value, and the
        // mutex guards it between threads.
        static std::mutex mutex;
        static std::set<std::string> warned;
        std::lock_guard lock(mutex);
        if (warned.insert(value).second)
            engine::Log::Warning("Settings: build_flavour '" + value + "' is neither release nor development; using " +
                                 CompiledDefault());
    }
    return CompiledDefault();
}

bool BuildFlavour::IsDevelopment() { return Name() == DEVELOPMENT; }

bool BuildFlavour::DevelopmentSwitch(const std::string& setting) {
    // In a release build the setting is not even read.
    return IsDevelopment() && engine::Settings::GetBool(setting, false);
}
