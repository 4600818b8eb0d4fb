// The preference store file (prefs.json) as PlayerPrefs loads it at start, then a save and a load
// again: loading never loses or alters the file, and what a save writes loads back.
#include <nlohmann/json.hpp>

#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = FuzzSupport::Scratch() + "/prefs";
    const std::string path = folder + "/prefs.json";
    // This also removes a .corrupt copy left by the previous input, whose presence decides which
    // check applies below.
    FuzzSupport::ClearFolder(folder);
    FuzzSupport::WriteFile(path, text);

    PlayerPrefs::Load(path);
    // Each key is read as every type whatever the file holds under it, so mismatched types are
    // covered. The key "a" is the one FuzzMutators::Nest gives its objects.
    for (const char* key : {"DataSaved", "DataSavedUnreadable", "key_step1_config", "LeaderBoardSave", "a"}) {
        (void)PlayerPrefs::HasKey(key);
        (void)PlayerPrefs::GetString(key);
        (void)PlayerPrefs::GetInt(key);
        (void)PlayerPrefs::GetFloat(key);
    }
    // The file must survive loading in one of two places: as the .corrupt copy when it was
    // refused, or unchanged at its own path. This has to be checked before the save below rewrites
    // the store.
    if (FuzzSupport::Exists(path + ".corrupt"))
        FuzzSupport::Check(FuzzSupport::ReadFile(path + ".corrupt") == text, "an unreadable store is kept byte for byte");
    else
        FuzzSupport::Check(FuzzSupport::ReadFile(path) == text, "loading leaves a readable store as it was");

    // Replaces whatever the input held under this key, which is why the loop at the end leaves the
    // key out.
    PlayerPrefs::SetInt("fuzz_saved", 1);
    FuzzSupport::Check(PlayerPrefs::Save(), "the store can be written");
    // Loading again makes the checks below read what reached the disk, not values still in memory.
    PlayerPrefs::Load(path);
    FuzzSupport::Check(PlayerPrefs::GetInt("fuzz_saved") == 1, "a saved store loads back");
    // Texts survive the round trip unchanged.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // Strings are compared only when this parser accepts the text as an object and the store was
    // not set aside as corrupt. Values of other types are not compared.
    if (doc.is_object() && !FuzzSupport::Exists(path + ".corrupt"))
        for (const auto& [key, value] : doc.items())
            if (value.is_string() && key != "fuzz_saved")
                FuzzSupport::Check(PlayerPrefs::GetString(key) == value.get<std::string>(),
                                   "a stored text loads back the same after a save");
    // Drops the loaded values so the next input starts from an empty store.
    PlayerPrefs::Reset();
    return 0;
}
