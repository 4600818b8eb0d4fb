/*
 * Decides where the board of a level comes from, the built-in list or a remote asset, and keeps
 * the per-step maps that steer this choice. Awake reads the shipped configurations, Start fills
 * the maps from the cached or shipped ones, and a routine then updates the catalogues and
 * downloads newer configurations. GetLevel consults the map of its step and answers through a
 * completion that runs at most once. The download steps share the flag waitingForLoader, so they
 * have to run one after another.
 */
#include "board/LoadConfigLevelManager.h"

#include <memory>
#include <set>

#include "board/LevelData.h"
#include "board/LoadDataAddressable.h"
#include "board/ZipDataToolbox.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"

using Game::AssetManagement::LoadDataAddressable;

LoadConfigLevelManager* LoadConfigLevelManager::GetOrCreate() {
    if (instance) return instance.get();
    auto* go = engine::GameObject::Create("LoadConfigLevelManager");
    return go->AddComponent<LoadConfigLevelManager>();
}

// Both shipped configurations are read here so that Start has them as a fallback when it fills the
// maps.
void LoadConfigLevelManager::Awake() {
    instance = this;
    if (!gameObject()->transform()->parent()) engine::DontDestroyOnLoad(gameObject());
    LoadShippedConfig(STEP1_DEFAULT_FILE, step1DefaultConfig);
    LoadShippedConfig(STEP2_DEFAULT_FILE, step2DefaultConfig);
}

void LoadConfigLevelManager::LoadShippedConfig(const std::string& relativePath, ConfigRemoteLevelData& into) {
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) {
        engine::Log::Warning("Level config: no shipped " + relativePath + "; the built-in lists apply by position");
        return;
    }
    try {
        auto config = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(*text);
        if (!config || !config->configRemoteLevels) {
            engine::Log::Warning("Level config: shipped " + relativePath + " has no configRemoteLevels; not used");
            return;
        }
        // One repeated levelRuntime makes the whole file unused. The target is assigned only after
        // the full list has passed, so a refused file leaves it as it was.
        std::set<int> seen;
        for (const auto& entry : *config->configRemoteLevels)
            if (!seen.insert(entry.levelRuntime).second) {
                engine::Log::Warning("Level config: shipped " + relativePath + " repeats level index " +
                                     std::to_string(entry.levelRuntime) + "; not used");
                return;
            }
        into = std::move(*config);
    } catch (const std::exception& e) {
        engine::Log::Warning("Level config: shipped " + relativePath + " unreadable: " + e.what());
    }
}

void LoadConfigLevelManager::Start() {
    // The maps are filled before the routine goes online, so levels can be served from the cached
    // or shipped configuration while it waits.
    CheckSaveLocalConfig();
    StartCoroutine(IECheckUpdateData());
}

void LoadConfigLevelManager::OnDestroy() {
    // Only the registered component clears the pointer; a duplicate going away leaves it in place.
    if (instance.get() == this) instance.reset();
}

const LevelDataScriptable& LoadConfigLevelManager::BuiltInList(LevelStepType step) {
    return LevelDataScriptable::Stage(step);
}

LoadConfigLevelManager::Completion LoadConfigLevelManager::Once(Completion completion, const std::string& what) {
    if (!completion) return {};
    // The flag is shared because a std::function can be copied: whichever copy answers first, the
    // others find it set.
    auto fired = std::make_shared<bool>(false);
    return [completion = std::move(completion), fired, what](LevelAsset board, ExceptionLoadLevelType kind) {
        if (*fired) {
            engine::Log::Warning("Level loader: a second answer for " + what + " ignored");
            return;
        }
        *fired = true;
        // The flag is already set here, so a completion that throws or leads back into this one is
        // not run again.
        completion(std::move(board), kind);
    };
}

void LoadConfigLevelManager::GetLevel(int levelRuntime, LevelStepType step, Completion completion) {
    // PreLoadLevel counts levels from 1, so index 7 is passed as 8.
    PreLoadLevel(levelRuntime + 1);
    std::string what = "level index " + std::to_string(levelRuntime);
    if (step == LevelStepType::Step2) GetLevelStep2(levelRuntime, Once(std::move(completion), what + " step 2"));
    else if (step == LevelStepType::Step1) GetLevelStep1(levelRuntime, Once(std::move(completion), what + " step 1"));
}

void LoadConfigLevelManager::GetLevelStep1(int levelRuntime, Completion completion) {
    GetLevelStep(levelRuntime, std::move(completion), step1IndexLeveCache, LevelStepType::Step1, PREFIX_NAME_STEP_1);
}

void LoadConfigLevelManager::GetLevelStep2(int levelRuntime, Completion completion) {
    GetLevelStep(levelRuntime, std::move(completion), step2IndexLeveCache, LevelStepType::Step2, PREFIX_NAME_STEP_2);
}

// With 50 built-in boards and no map entry, index 7 takes position 7 and index 60 asks the server
// for the prefix plus 61. An entry with originConfigId 12 takes position 12 instead, one with 80
// goes to the server, and forceRemote goes there whatever the position. Built-in boards answer
// before this call returns; remote ones answer when the loader does.
void LoadConfigLevelManager::GetLevelStep(int levelRuntime, Completion completion,
                                          const std::map<int, ConfigRemoteLevelModel>& map, LevelStepType step,
                                          const std::string& prefix) {
    auto complete = [&completion](LevelAsset board, ExceptionLoadLevelType kind) {
        if (completion) completion(std::move(board), kind);
    };
    const LevelDataScriptable& list = BuiltInList(step);
    std::string defaultName = prefix + std::to_string(levelRuntime + 1);
    auto entry = map.find(levelRuntime);
    if (entry == map.end()) {
        if (levelRuntime >= 0 && levelRuntime < list.Count()) {
            // A position inside the list whose board cannot be loaded answers Other; the server is
            // not tried for it.
            LevelAsset board = list.GetBoard(levelRuntime);
            complete(board, board ? ExceptionLoadLevelType::None : ExceptionLoadLevelType::Other);
        } else {
            LoadLevelFromServer(defaultName, completion);
        }
        return;
    }
    const ConfigRemoteLevelModel model = entry->second;
    std::string name = model.levelRemoteName.empty() ? defaultName : model.levelRemoteName;
    if (model.forceRemote) {
        LoadLevelFromServer(name, completion);
        return;
    }
    // An error while taking the configured board (or raised by a completion that ran inside) answers
    // Other; a completion that already ran is not called again (Once).
    try {
        if (model.originConfigId < 0) {
            engine::Log::Warning("Level config: level index " + std::to_string(levelRuntime) +
                                 " names board position " + std::to_string(model.originConfigId));
            complete(nullptr, ExceptionLoadLevelType::Other);
        } else if (model.originConfigId < list.Count()) {
            LevelAsset board = list.GetBoard(model.originConfigId);
            complete(board, board ? ExceptionLoadLevelType::None : ExceptionLoadLevelType::Other);
        } else {
            LoadLevelFromServer(name, completion);
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Level loader: ") + e.what());
        complete(nullptr, ExceptionLoadLevelType::Other);
    }
}

void LoadConfigLevelManager::LoadLevelFromServer(const std::string& name, Completion completion) {
    // A configured name becomes a cache path and a URL: only safe characters go on.
    if (!engine::Addressables::IsSafeName(name)) {
        engine::Log::Warning("Level loader: refused remote board name '" +
                             name.substr(0, engine::Addressables::MAX_NAME_LENGTH) + "'");
        if (completion) completion(nullptr, ExceptionLoadLevelType::Other);
        return;
    }
    // The completion is copied into the callback, which may run after this call has returned.
    LoadDataAddressable::GetLevelDataByName(name, {[completion](LevelAsset board, ExceptionLoadLevelType kind) {
                                                 if (completion) completion(std::move(board), kind);
                                             }});
}

void LoadConfigLevelManager::PreLoadLevel(int level) {
    // From PRELOAD_FROM on, one level in five passes: the one whose number plus PRELOAD_AHEAD is a
    // multiple of 5. Only step 1 boards are asked for in advance.
    if (level < PRELOAD_FROM || (level + PRELOAD_AHEAD) % 5 != 0) return;
    std::string name = PREFIX_NAME_STEP_1 + std::to_string(level + PRELOAD_AHEAD);
    // The board name doubles as the PlayerPrefs key, so a board already marked is not asked for
    // again, in later runs either.
    if (engine::PlayerPrefs::HasKey(name)) return;
    LoadDataAddressable::GetLevelDataByName(name, {[name](LevelAsset, ExceptionLoadLevelType) {
                                                 engine::PlayerPrefs::SetInt(name, 1);
                                                 engine::PlayerPrefs::Save();
                                             }});
}

bool LoadConfigLevelManager::InitDataCache(std::map<int, ConfigRemoteLevelModel>& map,
                                           const ConfigRemoteLevelData& config) {
    // A configuration without a list counts as accepted and leaves the map alone, unlike an empty
    // list, which empties it.
    if (!config.configRemoteLevels) return true;
    // Filled aside, so a repeated index found halfway leaves the old map whole.
    std::map<int, ConfigRemoteLevelModel> filled;
    for (const auto& entry : *config.configRemoteLevels) {
        if (!filled.emplace(entry.levelRuntime, entry).second) {
            engine::Log::Warning("Level config: level index " + std::to_string(entry.levelRuntime) + " repeats");
            return false;
        }
    }
    map = std::move(filled);
    return true;
}

void LoadConfigLevelManager::LoadCachedConfig(const char* key, std::map<int, ConfigRemoteLevelModel>& map,
                                              const ConfigRemoteLevelData& fallback) {
    std::string text = engine::PlayerPrefs::GetString(key, "");
    bool filled = false;
    if (!text.empty()) {
        try {
            auto config = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(text);
            if (config && InitDataCache(map, *config)) filled = true;
        } catch (const std::exception& e) {
            engine::Log::Info(std::string("Level config: cached ") + key + " unreadable: " + e.what());
        }
    }
    // Reached with no cached text, with text that cannot be parsed and with a list that repeats an
    // index; none of these has touched the map.
    if (!filled) InitDataCache(map, fallback);
}

bool LoadConfigLevelManager::CheckSaveLocalConfig() {
    LoadCachedConfig(KEY_SAVE_STEP_1_CONFIG, step1IndexLeveCache, step1DefaultConfig);
    LoadCachedConfig(KEY_SAVE_STEP_2_CONFIG, step2IndexLeveCache, step2DefaultConfig);
    return true;
}

engine::Routine LoadConfigLevelManager::IECheckUpdateData() {
    engine::Addressables::Initialize();
    co_await engine::WaitUntil([] { return engine::Addressables::IsInitialized(); });
    engine::Ref<LoadConfigLevelManager> self(this);
    // Set before the request, since an answer given inside the call would otherwise be overwritten
    // and the wait below would not end.
    waitingForLoader = true;
    engine::Addressables::CheckForCatalogUpdates([self](bool ok, const std::vector<std::string>& names) {
        if (!self) return;
        // A failed check counts as no changes: the update is skipped and LoadConfig still runs.
        self->changedCatalogues = ok ? names : std::vector<std::string>{};
        self->waitingForLoader = false;
    });
    co_await engine::WaitWhile([this] { return waitingForLoader; });
    if (!changedCatalogues.empty()) {
        waitingForLoader = true;
        engine::Addressables::UpdateCatalogs(changedCatalogues, [self](bool) {
            if (self) self->waitingForLoader = false;
        });
        co_await engine::WaitWhile([this] { return waitingForLoader; });
    }
    co_await LoadConfig();
}

engine::Routine LoadConfigLevelManager::LoadConfig() {
    // The two requests run one after the other because they share waitingForLoader; side by side,
    // the first answer would end the wait for both.
    RequestStepConfig(step1RemoteConfig, KEY_SAVE_STEP_1_CONFIG, LevelStepType::Step1);
    co_await engine::WaitWhile([this] { return waitingForLoader; });
    RequestStepConfig(step2RemoteConfig, KEY_SAVE_STEP_2_CONFIG, LevelStepType::Step2);
    co_await engine::WaitWhile([this] { return waitingForLoader; });
}

void LoadConfigLevelManager::RequestStepConfig(const std::string& reference, const std::string& key, LevelStepType step) {
    waitingForLoader = true;
    engine::Ref<LoadConfigLevelManager> self(this);
    LoadDataAddressable::GeAssetDataDataByRef(reference, {[self, key, step](std::optional<std::string> text) {
                                                  if (!self) return;
                                                  // Cleared before the text is looked at, so a missing
                                                  // configuration ends the wait as well, and the map
                                                  // then stays as it was.
                                                  self->waitingForLoader = false;
                                                  if (text) self->ApplyDownloadedConfig(*text, key, step);
                                              }});
}

bool LoadConfigLevelManager::ApplyDownloadedConfig(const std::string& text, const std::string& key, LevelStepType step) {
    auto& map = step == LevelStepType::Step2 ? step2IndexLeveCache : step1IndexLeveCache;
    try {
        auto config = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(text);
        if (!config) {
            engine::Log::Warning("Level config: downloaded " + key + " is empty; kept the one in force");
            return false;
        }
        // A list that repeats an index is refused whole, before it can replace the cache.
        std::map<int, ConfigRemoteLevelModel> check = map;
        // The check starts from a copy of the map because a configuration without a list leaves it
        // unchanged, and the current entries then stay in force.
        if (!InitDataCache(check, *config)) {
            engine::Log::Warning("Level config: downloaded " + key + " refused; kept the one in force");
            return false;
        }
        // Saved before the map is replaced: if packing throws, the entries in force remain.
        // LoadCachedConfig reads this text at the next start.
        engine::PlayerPrefs::SetString(key, ZipDataToolbox::GetZipJsonData(*config));
        engine::PlayerPrefs::Save();
        // Level requests made from here on use the new entries; a board already asked for is not
        // affected.
        map = std::move(check);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Level config: download unreadable: ") + e.what());
        return false;
    }
}
