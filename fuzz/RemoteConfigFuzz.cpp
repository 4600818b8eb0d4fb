// The remote configuration as the game fetches it from a file source (parsed on the service's
// worker), activated, and every value read the ways the game reads them.
#include <nlohmann/json.hpp>

#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/prefs/Settings.h"
#include "platform/RemoteConfig.h"

namespace {
std::string source;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    // The folder need not exist yet, as FuzzSupport::WriteFile makes it for the first input.
    source = FuzzSupport::Scratch() + "/remote/remote_config.json";
    // Dumped to a quoted JSON string, the form in which settings take their values.
    engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(source).dump());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::WriteFile(source, std::string_view(reinterpret_cast<const char*>(data), size));
    platform::RemoteConfig& config = platform::RemoteConfig::DefaultInstance();
    // The instance is shared by all inputs, so what the previous one fetched and activated has to
    // be dropped first.
    config.Reset();
    // The callback holds references to both locals, so the function must not return before it has
    // run.
    bool done = false, fetched = false;
    config.FetchAsync([&](const platform::RemoteConfigFetchResult& result) {
        done = true;
        fetched = result.success;
        FuzzSupport::Check(result.success || !result.error.empty(), "a failed fetch says why");
    });
    // Two waits are needed: one for the worker to finish reading and parsing, one for the callback
    // to be run from the main thread's queue.
    FuzzSupport::Check(config.WaitIdle(30), "the fetch worker finishes");
    FuzzSupport::Check(FuzzSupport::DrainUntil([&] { return done; }), "the fetch completes on the main thread");
    // A malformed input may be refused; there is then nothing to activate or read.
    if (fetched) {
        // After the reset and one successful fetch, activation has to report true, even for a
        // configuration without keys.
        FuzzSupport::Check(config.Activate(), "a fetched configuration activates");
        // Each value goes through the three conversions whatever its type, so a text read as a
        // number must be handled without a crash.
        for (const std::string& key : config.GetKeys()) {
            const platform::RemoteConfigValue value = config.GetValue(key);
            (void)value.BooleanValue();
            (void)value.LongValue();
            (void)value.DoubleValue();
        }
    }
    return 0;
}
