// The remote asset catalogue (catalog.json) as the loader reads it from a remote folder, an asset
// it lists loaded, then the copy it cached read again by a fresh start.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/assets/Addressables.h"
#include "engine/prefs/Settings.h"

using engine::Addressables;

namespace {

// Set once in LLVMFuzzerInitialize, since the path depends on the process's scratch folder.
std::string remote;

void Initialize() {
    // The optional tells "not answered yet" from an answer of false. Both answers are accepted for
    // a mutated catalogue; only silence breaks the rule.
    std::optional<bool> read;
    Addressables::Initialize([&](bool ok) { read = ok; });
    FuzzSupport::Check(FuzzSupport::DrainUntil([&] { return read.has_value(); }), "the catalogue loader starts");
}

// The callback writes to the local done, so this must not return before it has run; the drain
// below waits for it and aborts the process if it never comes.
void Load(const std::string& name) {
    bool done = false;
    Addressables::LoadText(name, [&](const engine::AssetLoadResult& result) {
        done = true;
        FuzzSupport::Check(result.Succeeded() || !result.error.empty(), "a failed load says why");
    });
    FuzzSupport::Check(FuzzSupport::DrainUntil([&] { return done; }), "an asset load completes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    remote = FuzzSupport::Scratch() + "/remote";
    // Setting values are JSON text, so the path is dumped to a quoted, escaped JSON string.
    engine::Settings::Set("remote_catalogue_url", nlohmann::json(remote).dump());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The remote folder and the asset cache are both emptied, so that a finding depends on this
    // input alone and not on what an earlier one left cached.
    FuzzSupport::ClearFolder(remote);
    FuzzSupport::ClearFolder(FuzzSupport::DataDir() + "/asset_cache");
    FuzzSupport::WriteFile(remote + "/catalog.json", text);
    FuzzSupport::WriteFile(remote + "/board.json", "{}");
    FuzzSupport::WriteFile(remote + "/levels/config_step1.json", R"({"configRemoteLevels": []})");

    Addressables::Reset();
    Initialize();
    std::vector<std::string> names{"board", "config_step1", "Step1_Level_1"};
    // Exceptions are off: malformed text gives a discarded value, which is not an object, and just
    // the three fixed names are loaded.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // At most five listed names join the three fixed ones, which bounds the time per input: a
    // catalogue of 100 assets still means 8 loads.
    if (doc.is_object() && doc.contains("assets") && doc["assets"].is_object())
        for (const auto& [name, entry] : doc["assets"].items())
            if (names.size() < 8) names.push_back(name);
    for (const std::string& name : names) Load(name);

    // A fresh start reads the cached catalogue, then the remote one again.
    Addressables::Reset();
    // The remote files go but the asset cache stays, so whatever the second round loads cannot
    // come from the remote folder.
    FuzzSupport::ClearFolder(remote);
    Initialize();
    for (const std::string& name : names) Load(name);
    Addressables::Reset();
    return 0;
}
