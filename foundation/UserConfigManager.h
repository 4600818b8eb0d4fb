#pragma once

#include <source_location>
#include <optional>
#include <string>

#include "foundation/BattlePassConfigModel.h"
#include "foundation/LevelRemoteConfigModel.h"
#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"
#include "foundation/EnumNames.h"
#include "foundation/UserConfigRecords.h"

namespace engine {
class Routine;
}

// The configuration remote configuration can set per player group: the extra-hole offer, the
// start-booster offer, per-level swaps and times, and the battle pass's switch. Decides once whether
// the player is new or old, waits for remote configuration, then reads four records; until then, and
// for any record missing or unreadable, the built-in defaults hold.
class UserConfigManager : public engine::Component {
public:
    enum class UserType { None = 0, NewUser = 1, OldUser = 2 };

    static inline engine::Ref<UserConfigManager> Instance;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static UserConfigManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<UserConfigManager>(Instance, where);
    }
    // The live instance without a report, where its absence is normal.
    static UserConfigManager* Peek() { return Instance.get(); }
    // The version written to "install_version" for a new install: the setting "app_version".
    static std::string ApplicationVersion();
    static constexpr const char* LEGACY_VERSION = "3.3";

    static constexpr const char* KEY_HOLE_CONFIG = "hole_config_Data_AdsBtn";
    static constexpr const char* KEY_START_BOOSTER = "start_booster_config_data";
    static constexpr const char* KEY_LEVEL_CONFIG = "level_config_data_editor";
    static constexpr const char* KEY_BATTLE_PASS = "battle_pass_config_data";

    UserType userType = UserType::None;
    UserHoleConfigData userHoleConfigData;
    BoosterConfigData boosterConfigData;
    ListLevelRemoteConfigData listLevelRemoteConfigData;
    std::optional<BattlePassConfigModel> battlePassConfigModel;  // absent until the records are read
    bool isGetData = false;

    UserType GetUserType() const { return userType; }

    void Awake() override;
    void Start() override;

    bool CheckUserShowAds() const;
    bool CheckUserShowTicket() const;
    // The first per-level record for that 1-based level number.
    std::optional<LevelRemoteConfigModel> GetLevelRemoteConfig(int level) const;

    // The loading routine's steps.
    void DecideUserType();
    void ReadRemoteRecords();

private:
    engine::Routine LoadingRoutine();
    void ReadHoleConfig();
    void ReadStartBoosterConfig();
    void ReadLevelConfig();
    void ReadBattlePassConfig();

    std::string holeDefault;
    std::string startBoosterDefault;
    std::string battlePassConfigDefault;
    std::string levelConfigDefault;
};

template <>
struct EnumNames<UserConfigManager::UserType> {
    static constexpr std::array<EnumEntry<UserConfigManager::UserType>, 3> values{
        {{UserConfigManager::UserType::None, "None"},
         {UserConfigManager::UserType::NewUser, "NewUser"},
         {UserConfigManager::UserType::OldUser, "OldUser"}}};
};
