// The save record as the game reads it: the stored text under "DataSaved", read by FromStoredText
// and by the load at start (with its new-day resets), then written back by a save.
#include <string>
#include <vector>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"

namespace {
DataManager* manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    manager = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataManager::Data parsed;
    std::vector<std::string> badFields;
    const bool readable = DataManager::FromStoredText(text, parsed, &badFields);
    if (readable) {
        // The stored form is a fixed point: a record written and read back writes the same text.
        const std::string written = DataManager::ToStoredText(parsed);
        DataManager::Data again;
        FuzzSupport::Check(DataManager::FromStoredText(written, again), "a written record reads back");
        FuzzSupport::Check(DataManager::ToStoredText(again) == written, "a written record reads back the same");
    }

    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(DataManager::DATA_SAVED, text);
    manager->dataSaved = DataManager::Data();
    manager->LoadData();
    if (readable) {
        const DataManager::Data& loaded = manager->dataSaved;
        FuzzSupport::Check(loaded.level == parsed.level && loaded.coin == parsed.coin && loaded.ticket == parsed.ticket,
                           "a readable record keeps its progress when it is loaded");
    } else {
        FuzzSupport::Check(engine::PlayerPrefs::GetString(DataManager::DATA_SAVED_UNREADABLE) == text,
                           "an unreadable record is kept under DataSavedUnreadable");
    }
    manager->SaveData();
    return 0;
}
