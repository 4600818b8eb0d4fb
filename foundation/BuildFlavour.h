#pragma once

#include <string>

// Release or development build: the setting "build_flavour" ("release" or "development"), by default
// the flavour of the CMake build type (Debug builds are development builds). Development switches and
// the analytics sending rules read it.
class BuildFlavour {
public:
    static constexpr const char* SETTING = "build_flavour";
    static constexpr const char* RELEASE = "release";
    static constexpr const char* DEVELOPMENT = "development";

    static bool IsDevelopment();
    static bool IsRelease() { return !IsDevelopment(); }
    // "release" or "development".
    static std::string Name();
    // The flavour this build was compiled as.
    static std::string CompiledDefault();
    // A development switch: the setting's boolean in a development build, always false in a release build.
    static bool DevelopmentSwitch(const std::string& setting);
};
