// A data-folder settings.json overlaid on the shipped settings, then read the way the engine and the
// stand-ins read it at start.
#include <cstdio>
#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/prefs/Settings.h"
#include "platform/AdStandInScript.h"

using engine::Settings;

// libFuzzer calls this once per process, so the engine start is shared by all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    return 0;
}

// Mutates in place: the buffer holds maxSize bytes and the returned value is the new length.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = FuzzSupport::Scratch() + "/settings";
    // The input has no terminating null, so its length travels with the pointer. The file is
    // written before Load, which takes this folder along with the shipped assets.
    FuzzSupport::WriteFile(folder + "/settings.json", std::string_view(reinterpret_cast<const char*>(data), size));
    Settings::Load(FuzzSupport::AssetsDir(), folder);

    (void)Settings::GetStringList("layers");
    // Zeroed first because sscanf leaves an unmatched target untouched. "[0,-20]" gives 0 and -20,
    // while "[3" sets only x.
    float x = 0, y = 0;
    (void)std::sscanf(Settings::GetJson("physics.gravity").c_str(), " [ %f , %f ]", &x, &y);
    (void)Settings::GetInt("window.width", 540);
    (void)Settings::GetInt("window.height", 960);
    (void)Settings::GetFloat("remote_catalogue_timeout", 15);
    (void)Settings::GetFloat("ads.rewarded_timeout_seconds");
    (void)Settings::GetFloat("ads.app_open_watchdog_seconds");
    // Results are discarded here: these reads look for crashes on odd types, not for particular
    // values.
    for (const char* key : {"remote_config_url", "remote_catalogue_url", "language", "device_region", "app_version",
                            "ads.sdk_key", "ads.interstitial_unit", "ads.rewarded_unit", "ads.banner_unit"})
        (void)Settings::GetString(key);
    (void)Settings::GetStringList("network_time_urls");
    (void)Settings::GetInt("services.dependency_status");
    (void)Settings::GetFloat("services.dependency_delay");
    (void)platform::AdStandInScript::FromSettings("ads.standin");
    (void)platform::AdStandInScript::FromSettings("ads.standin.app_open");
    return 0;
}
