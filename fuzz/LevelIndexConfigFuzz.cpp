// A level index configuration (which board each level index plays), as downloaded and as cached
// in the preference store and read back at start.
#include <map>
#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "board/ConfigRemoteLevelData.h"
#include "board/LoadConfigLevelManager.h"
#include "board/ZipDataToolbox.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
LoadConfigLevelManager* manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    manager = LoadConfigLevelManager::GetOrCreate();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (auto config = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(text)) {
            const std::string cached = ZipDataToolbox::GetZipJsonData(*config);
            const auto back = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(cached);
            FuzzSupport::Check(back && *back == *config, "a cached configuration reads back the same");
            std::map<int, ConfigRemoteLevelModel> map;
            (void)manager->InitDataCache(map, *config);
        }
    } catch (const std::exception&) {
        // Refused, as the game refuses it: logged there, and the cache stays as it was.
    }
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, text);
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_2_CONFIG, text);
    (void)manager->CheckSaveLocalConfig();
    return 0;
}
