/*
 * Settles whether the player is new or old, then fills the configuration records from remote
 * values. Start runs LoadingRoutine, which waits for the save data, calls DecideUserType, waits
 * for the backend and calls ReadRemoteRecords. The user type is kept in PlayerPrefs, so later
 * starts reuse it. isGetData turns true once the four reads have run, whatever they found.
 */
#include "foundation/UserConfigManager.h"

#include <exception>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/IBackendManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/Seam.h"
#include "platform/RemoteConfig.h"

namespace {

std::string DefaultText(const std::string& relativePath) {
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) engine::Log::Warning("User Config: assets/" + relativePath + " is missing; no built-in default");
    return text.value_or("");
}

std::string RemoteText(const char* key, const char* label) {
    // The activated value, read through the service's default instance; "" when the key is absent.
    std::string value = platform::RemoteConfig::DefaultInstance().GetString(key);
    engine::Log::Info(std::string("User Config: ") + label + ": " + value);
    return value;
}

}  // namespace

std::string UserConfigManager::ApplicationVersion() { return engine::Settings::GetString("app_version", "1.0.0"); }

void UserConfigManager::Awake() {
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    holeDefault = DefaultText("data/hole_config_default.json");
    startBoosterDefault = DefaultText("data/start_booster_config_default.json");
    battlePassConfigDefault = DefaultText("data/battle_pass_config_default.json");
    levelConfigDefault = DefaultText("data/level_config_default.json");
}

void UserConfigManager::Start() { StartCoroutine(LoadingRoutine()); }

// The save must be loaded first, because DecideUserType needs its level. Neither wait has a time
// limit: without a save or a backend that reports done, the records keep their initial values and
// isGetData stays false.
engine::Routine UserConfigManager::LoadingRoutine() {
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    userHoleConfigData = UserHoleConfigData{};
    co_await engine::WaitUntil([] {
        DataManager* data = DataManager::Get();
        return data && data->isLoaded;
    });
    DecideUserType();
    co_await engine::WaitForEndOfFrame();
    while (true) {
        IBackendManager* backend = Seam<IBackendManager>::Get();
        const bool ready = backend && backend->IsRemoteConfigDone();
        co_await engine::WaitForSecondsRealtime(1);
        if (ready) break;
    }
    ReadRemoteRecords();
}

// "install_version" is written before the type, so a decision that fails at the type or the flush still
// leaves the first start's version behind and the next start does not take a new player for an old one.
void UserConfigManager::DecideUserType() {
    // Only 1 and 2 count as decided; 0, which the catch below writes, makes the next start try
    // again.
    int stored = engine::PlayerPrefs::GetInt(PrefKeys::USER_TYPE, 0);
    if (stored == 1 || stored == 2) {
        userType = static_cast<UserType>(stored);
        return;
    }
    try {
        const auto* data = DataManager::Record();
        if (!data) throw std::runtime_error("the save record is not loaded");
        const std::string version = engine::PlayerPrefs::GetString(PrefKeys::INSTALL_VERSION, LEGACY_VERSION);
        // With no install version stored, the read gives LEGACY_VERSION. So level 5 with nothing
        // stored is an old user, while level 1 with nothing stored, or level 5 with "1.0.0", is a
        // new one.
        if (data->level >= 2 && version == LEGACY_VERSION) {
            userType = UserType::OldUser;
            engine::PlayerPrefs::SetString(PrefKeys::INSTALL_VERSION, version);
        } else {
            userType = UserType::NewUser;
            engine::PlayerPrefs::SetString(PrefKeys::INSTALL_VERSION, ApplicationVersion());
        }
        engine::PlayerPrefs::SetInt(PrefKeys::USER_TYPE, static_cast<int>(userType));
        if (!engine::PlayerPrefs::Save()) throw std::runtime_error("the preference store could not be written");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("User Config Error: the user type was not decided: ") + e.what());
        // Both the field and the stored value go back to None, or a type set before a failed flush
        // would pass for settled.
        userType = UserType::None;
        engine::PlayerPrefs::SetInt(PrefKeys::USER_TYPE, static_cast<int>(UserType::None));
    }
}

void UserConfigManager::ReadRemoteRecords() {
    ReadHoleConfig();
    ReadStartBoosterConfig();
    ReadLevelConfig();
    ReadBattlePassConfig();
    isGetData = true;
}

// An empty remote value falls back to holeDefault. Text that does not parse, or an empty list,
// leaves userHoleConfigData as it was.
void UserConfigManager::ReadHoleConfig() {
    std::string text = RemoteText(KEY_HOLE_CONFIG, "hole config");
    if (text.empty() && !holeDefault.empty()) text = holeDefault;
    if (text.empty()) return;
    ListHoleConfigData list;
    if (engine::FromJsonText(text, list) && !list.userHoleConfigDatas.empty())
        userHoleConfigData = list.userHoleConfigDatas.front();
}

// Empty or unreadable text resets the offer to its initial values, with status 0; a readable but
// empty list keeps the present ones. Of several entries the first is used.
void UserConfigManager::ReadStartBoosterConfig() {
    const std::string text = RemoteText(KEY_START_BOOSTER, "start booster config");
    if (text.empty()) {
        boosterConfigData = BoosterConfigData{};
        return;
    }
    ListBoosterConfigData list;
    if (!engine::FromJsonText(text, list))
        boosterConfigData = BoosterConfigData{};
    else if (!list.boosterConfigDatas.empty())
        boosterConfigData = list.boosterConfigDatas.front();
}

void UserConfigManager::ReadLevelConfig() {
    const std::string text = RemoteText(KEY_LEVEL_CONFIG, "level config");
    ListLevelRemoteConfigData list;
    if (!text.empty() && engine::FromJsonText(text, list))
        listLevelRemoteConfigData = std::move(list);
    else
        listLevelRemoteConfigData = ListLevelRemoteConfigData{};
}

void UserConfigManager::ReadBattlePassConfig() {
    const std::string text = RemoteText(KEY_BATTLE_PASS, "battle pass config");
    ListBattlePassConfigData list;
    if (!text.empty() && engine::FromJsonText(text, list) && !list.battlePassConfig.empty())
        battlePassConfigModel = list.battlePassConfig.front();
    else
        battlePassConfigModel = BattlePassConfigModel{};
}

// False with no save record or after a purchase. With levelNextStep at 10, level 9 gives false and
// level 10 true; while it is still 0, any level from 0 up passes.
bool UserConfigManager::CheckUserShowAds() const {
    const auto* data = DataManager::Record();
    return data && !data->isPurchaseIAP && data->level >= userHoleConfigData.levelNextStep;
}

// A purchase is enough here, where it rules out ads above: a buyer at level 1 with levelNextStep
// at 10 gets true here and false there.
bool UserConfigManager::CheckUserShowTicket() const {
    const auto* data = DataManager::Record();
    return data && (data->isPurchaseIAP || data->level >= userHoleConfigData.levelNextStep);
}

std::optional<LevelRemoteConfigModel> UserConfigManager::GetLevelRemoteConfig(int level) const {
    for (const auto& model : listLevelRemoteConfigData.levelConfig)
        if (model.level == level) return model;
    return std::nullopt;
}
