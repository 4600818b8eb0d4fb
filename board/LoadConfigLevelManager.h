#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/ConfigRemoteLevelData.h"
#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"
#include "engine/core/Component.h"

namespace engine {
class Routine;
}

struct LevelDataScriptable;

// Decides which board is played for a level index and step: a built-in board or a remote board by
// name, by the per-step index configuration (shipped default, replaced by the cached download).
class LoadConfigLevelManager : public engine::Component {
public:
    using Completion = std::function<void(LevelAsset, ExceptionLoadLevelType)>;

    static constexpr const char* KEY_SAVE_STEP_1_CONFIG = "key_step1_config";
    static constexpr const char* KEY_SAVE_STEP_2_CONFIG = "key_step2_config";
    static constexpr int PRELOAD_FROM = 295;
    static constexpr int PRELOAD_AHEAD = 10;
    // The shipped index configurations under assets/ (also what is published as step1RemoteConfig...).
    static constexpr const char* STEP1_DEFAULT_FILE = "levels/config_step1.json";
    static constexpr const char* STEP2_DEFAULT_FILE = "levels/config_step2.json";

    static LoadConfigLevelManager* Instance() { return instance.get(); }
    // The live instance, made (and kept across scenes) when there is none.
    static LoadConfigLevelManager* GetOrCreate();

    std::string PREFIX_NAME_STEP_1 = "Step1_Level_";
    std::string PREFIX_NAME_STEP_2 = "Step2_Level_";
    ConfigRemoteLevelData step1DefaultConfig;
    ConfigRemoteLevelData step2DefaultConfig;
    std::string step1RemoteConfig = "config_step1";
    std::string step2RemoteConfig = "config_step2";
    std::map<int, ConfigRemoteLevelModel> step1IndexLeveCache;
    std::map<int, ConfigRemoteLevelModel> step2IndexLeveCache;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GetLevel(int levelRuntime, LevelStepType step, Completion completion);
    void GetLevelStep1(int levelRuntime, Completion completion);
    void GetLevelStep2(int levelRuntime, Completion completion);
    void LoadLevelFromServer(const std::string& name, Completion completion);
    void PreLoadLevel(int level);
    bool CheckSaveLocalConfig();
    // Reads a shipped configuration; an unreadable one is logged and leaves `into` as it is.
    static void LoadShippedConfig(const std::string& relativePath, ConfigRemoteLevelData& into);
    // False (map untouched) when the list repeats a level index.
    bool InitDataCache(std::map<int, ConfigRemoteLevelModel>& map, const ConfigRemoteLevelData& config);
    engine::Routine IECheckUpdateData();
    engine::Routine LoadConfig();

    // The built-in list of a step (GameConfig::levelStage1 / levelStage2 where the scene has them).
    static const LevelDataScriptable& BuiltInList(LevelStepType step);

    // The completion wrapped so that it runs at most once (a second answer is logged and dropped).
    static Completion Once(Completion completion, const std::string& what);

private:
    void GetLevelStep(int levelRuntime, Completion completion, const std::map<int, ConfigRemoteLevelModel>& map,
                      LevelStepType step, const std::string& prefix);
    void RequestStepConfig(const std::string& reference, const std::string& key, LevelStepType step);

public:
    // A downloaded configuration: cached under the key and applied to the step's map, unless it is
    // unreadable or repeats a level index (then cache and map stay as they were). False when refused.
    bool ApplyDownloadedConfig(const std::string& text, const std::string& key, LevelStepType step);

private:
    void LoadCachedConfig(const char* key, std::map<int, ConfigRemoteLevelModel>& map,
                          const ConfigRemoteLevelData& fallback);
    static inline engine::Ref<LoadConfigLevelManager> instance;
    // The routines wait on the loader's answers through these, set by the completions.
    bool waitingForLoader = false;
    std::vector<std::string> changedCatalogues;
};
