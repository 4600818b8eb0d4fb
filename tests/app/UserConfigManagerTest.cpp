/*
 * Checks how the player type is settled and how remotely tuned records reach the managers. Some
 * tests place just the data and user managers and call the decision or the checks directly; others
 * write a remote configuration file, place the backend as well and run frames until isGetData is
 * set. Remote values, delays and failures are set up before the managers are placed, so the first
 * fetch already meets them. The player type depends on what the preference store holds, which is
 * why the store is cleared or reset between decisions.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "foundation/FoundationFixture.h"
#include "battlepass/BattlePassManager.h"
#include "foundation/BoosterManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/UserConfigManager.h"
#include "services/BackendManager.h"

namespace {

using engine::PlayerPrefs;
using UserType = UserConfigManager::UserType;

class UserConfigManagerTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Settings hold JSON text, hence the inner quotes. This is the version a new user gets as
        // install version in the tests below.
        engine::Settings::Set("app_version", "\"4.2.0\"");
    }
    // The remote configuration the fetch reads: the shipped values with some replaced or removed.
    void RemoteValues(const nlohmann::json& changes) {
        // Starting from the shipped values lets a test name just the records it changes.
        nlohmann::json values = nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"));
        for (const auto& [key, value] : changes.items()) {
            // A null removes the key, which is how a test asks for an absent record. Any other
            // value replaces the whole record, without merging its members.
            if (value.is_null())
                values.erase(key);
            else
                values[key] = value;
        }
        const std::string path = root + "/remote.json";
        WriteFile(path, values.dump());
        // The path is dumped as JSON so that it arrives quoted, with any special characters
        // escaped.
        engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(path).dump());
    }
    // The first scene's managers; the record loads at the first frame.
    void PlaceAll() {
        PlaceCore();
        user = Place<UserConfigManager>("UserConfigManager");
        backend = Place<BackendManager>("BackendManager");
    }
    // Runs frames (remote reads included) until done holds; false after `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // Time is counted at 60 frames per second, so 2.5 seconds is 150 frames. The condition is
        // tested before each frame, so one that already holds costs none.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
        }
        // This last test catches a condition that became true during the final frame.
        return done();
    }
    // A user-type decision on a store and record prepared by the arguments.
    UserType Decide(std::optional<int> storedType, std::optional<std::string> installVersion, int level) {
        // Clearing the store makes an empty argument mean an absent key and not a value left by
        // the previous case. The data and user managers must already be placed.
        PlayerPrefs::DeleteAll();
        if (storedType) PlayerPrefs::SetInt(PrefKeys::USER_TYPE, *storedType);
        if (installVersion) PlayerPrefs::SetString(PrefKeys::INSTALL_VERSION, *installVersion);
        data->dataSaved.level = level;
        user->DecideUserType();
        return user->userType;
    }
    UserConfigManager* user = nullptr;
    // Set by PlaceAll alone, so it stays null in tests that place their managers one by one.
    BackendManager* backend = nullptr;
};

TEST_F(UserConfigManagerTest, TheUserTypeIsDecidedOnceFromTheStoreAndTheLevel) {
    data = PlaceDataManager();
    data->LoadData();
    user = Place<UserConfigManager>("UserConfigManager");
    struct Case {
        const char* name;
        std::optional<int> storedType;
        std::optional<std::string> installVersion;
        int level;
        UserType type;
        std::string versionAfter;
        int storedAfter;
    };
    // A stored 1 or 2 is kept and the install version is left untouched, while a missing, 0 or
    // unknown type is decided anew. With no version stored, level 2 gives an old user and writes
    // 3.3, whereas level 0 gives a new user and writes the running 4.2.0. A stored 4.0 makes a new
    // user even at level 5.
    const Case cases[] = {
        {"first start", std::nullopt, std::nullopt, 0, UserType::NewUser, "4.2.0", 1},
        {"update from an old build at level 5", std::nullopt, std::nullopt, 5, UserType::OldUser, "3.3", 2},
        {"update at level 2", std::nullopt, std::nullopt, 2, UserType::OldUser, "3.3", 2},
        {"old build's version but level 1", std::nullopt, "3.3", 1, UserType::NewUser, "4.2.0", 1},
        {"a later version at level 5", std::nullopt, "4.0", 5, UserType::NewUser, "4.2.0", 1},
        {"an unknown stored type is decided anew", 7, std::nullopt, 0, UserType::NewUser, "4.2.0", 1},
        {"a stored none is decided anew", 0, std::nullopt, 6, UserType::OldUser, "3.3", 2},
        {"a stored old user stays", 2, std::nullopt, 0, UserType::OldUser, "", 2},
        {"a stored new user stays", 1, "3.3", 9, UserType::NewUser, "3.3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decide(c.storedType, c.installVersion, c.level), c.type);
        // The defaults reveal keys that were not written: an absent version reads as empty text,
        // and an absent type as -1, distinct from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::INSTALL_VERSION, ""), c.versionAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::USER_TYPE, -1), c.storedAfter);
        EXPECT_EQ(user->GetUserType(), c.type);
    }
}

TEST_F(UserConfigManagerTest, AFailedDecisionStillLeavesTheInstallVersionForTheNextStart) {
    data = PlaceDataManager();
    data->LoadData();
    user = Place<UserConfigManager>("UserConfigManager");
    // The failure stays armed until it is cleared below, so it covers the save made inside the
    // decision.
    PlayerPrefs::FailSaveAt(engine::PrefsSaveStep::Write);
    LogCapture log;
    data->dataSaved.level = 0;
    user->DecideUserType();
    PlayerPrefs::FailSaveAt(std::nullopt);
    EXPECT_EQ(user->userType, UserType::None);
    // A stored 0 does not count as a decision, so the next start goes through the choice again.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::USER_TYPE, -1), 0);
    EXPECT_GE(log.Count("User Config Error"), 1);
    PlayerPrefs::Save();  // the next save of the run writes the store

    PlayerPrefs::Reset();
    // Level 5 with no install version would be taken for an old user, as in the table above. The
    // 4.2.0 kept from the failed start is what makes this a new one.
    data->dataSaved.level = 5;  // the new player has moved on by the next start
    user->DecideUserType();
    EXPECT_EQ(user->userType, UserType::NewUser);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::INSTALL_VERSION, ""), "4.2.0");
}

TEST_F(UserConfigManagerTest, RecordsAreReadOnceRemoteConfigurationHasArrived) {
    // Each record leaves out some members on purpose, so the comparisons below also show that an
    // omitted one reads as 0.
    RemoteValues({{"hole_config_Data_AdsBtn", {{"userHoleConfigDatas", {{{"actionID", 4}, {"levelNextStep", 3}}}}}},
                  {"start_booster_config_data",
                   {{"boosterConfigDatas", {{{"status", 1}, {"levelRequest", 2}, {"timeClose", 9}}}}}},
                  {"level_config_data_editor", {{"levelConfig", {{{"level", 12}, {"step1", 40}}}}}},
                  {"battle_pass_config_data", {{"battlePassConfig", {{{"status", 1}, {"levelRequest", 8}}}}}}});
    platform::RemoteConfig::DefaultInstance().ScriptDelay(2.0);
    PlaceAll();
    // False is the wanted answer here: for 150 frames the flag stays down, and the records must
    // still hold their initial values.
    EXPECT_FALSE(RunUntil([&] { return user->isGetData; }, 2.5));
    EXPECT_FALSE(user->battlePassConfigModel.has_value());
    EXPECT_EQ(user->userHoleConfigData, UserHoleConfigData{});
    ASSERT_TRUE(RunUntil([&] { return user->isGetData; }, 5));
    EXPECT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(user->userType, UserType::NewUser);
    EXPECT_EQ(user->userHoleConfigData, (UserHoleConfigData{4, 3}));
    // The third member was not sent and reads 0, while the later timeClose still lands in its own
    // place as 9.
    EXPECT_EQ(user->boosterConfigData, (BoosterConfigData{1, 2, 0, 9}));
    const auto level12 = user->GetLevelRemoteConfig(12);
    ASSERT_TRUE(level12.has_value());
    EXPECT_EQ(*level12, (LevelRemoteConfigModel{12, 40, 0, 0, 0}));
    // A level without an entry gives no value at all, which callers can tell apart from an entry
    // full of zeros.
    EXPECT_FALSE(user->GetLevelRemoteConfig(11).has_value());

    auto* pass = Place<BattlePassManager>("BattlePassManager");
    // With levelRequest 8 the pass opens at saved level 7 and stays shut at 6, so the saved level
    // runs one behind the requested number.
    data->dataSaved.level = 7;
    EXPECT_TRUE(pass->BattlePassConfigEnable());
    data->dataSaved.level = 6;
    EXPECT_FALSE(pass->BattlePassConfigEnable());
}

TEST_F(UserConfigManagerTest, MissingOrUnreadableRecordsGiveTheBuiltInDefaults) {
    struct Case {
        const char* name;
        nlohmann::json remote;
        std::function<void(const UserConfigManager&)> check;
    };
    // Absent and unreadable are separate cases with different results: a missing hole record falls
    // back to 3 and 5, while a broken one leaves zeros.
    const Case cases[] = {
        {"an absent hole record takes the built-in text",
         {{"hole_config_Data_AdsBtn", nullptr}},
         [](const UserConfigManager& u) { EXPECT_EQ(u.userHoleConfigData, (UserHoleConfigData{3, 5})); }},
        {"an unreadable hole record leaves the rule all zero",
         {{"hole_config_Data_AdsBtn", "{oops"}},
         [](const UserConfigManager& u) { EXPECT_EQ(u.userHoleConfigData, UserHoleConfigData{}); }},
        {"an empty start-booster list leaves the record as it was",
         {{"start_booster_config_data", {{"boosterConfigDatas", nlohmann::json::array()}}}},
         [](const UserConfigManager& u) { EXPECT_EQ(u.boosterConfigData, BoosterConfigData{}); }},
        {"an absent start-booster record switches the offer off",
         {{"start_booster_config_data", nullptr}},
         [](const UserConfigManager& u) { EXPECT_EQ(u.boosterConfigData.status, 0); }},
        {"an unreadable level record gives no per-level changes",
         {{"level_config_data_editor", "[1,2"}},
         [](const UserConfigManager& u) { EXPECT_TRUE(u.listLevelRemoteConfigData.levelConfig.empty()); }},
        {"an absent battle-pass record gives a switched-off model",
         {{"battle_pass_config_data", nullptr}},
         [](const UserConfigManager& u) {
             ASSERT_TRUE(u.battlePassConfigModel.has_value());
             // The model is present but equal to a default one, so a test for presence alone does
             // not say whether the pass is on.
             EXPECT_EQ(*u.battlePassConfigModel, BattlePassConfigModel{});
         }},
        {"a list element without a member reads it as 0",
         {{"battle_pass_config_data", {{"battlePassConfig", {{{"status", 1}}}}}}},
         [](const UserConfigManager& u) { EXPECT_EQ(*u.battlePassConfigModel, (BattlePassConfigModel{1, 0})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before the new values so that nothing fetched in the previous pass answers
        // for this one.
        platform::RemoteConfig::DefaultInstance().Reset();
        RemoteValues(c.remote);
        auto* u = Place<UserConfigManager>("UserConfigManager");
        // The core managers are placed in the first pass and kept. The user and backend managers
        // are made anew each time, because their records must start from initial values.
        if (!DataManager::Exists()) PlaceCore();
        auto* b = Place<BackendManager>("BackendManager");
        (void)b;
        ASSERT_TRUE(RunUntil([&] { return u->isGetData; }, 10));
        c.check(*u);
        engine::Destroy(u->gameObject());
        if (BackendManager::Ins) engine::Destroy(BackendManager::Ins->gameObject());
        // The frame lets the engine deal with the destroyed objects before the next pair is
        // placed.
        Frames(1);
    }
}

// A failed fetch settles start-up: the records are read with their defaults and the battle pass is off.
TEST_F(UserConfigManagerTest, WithoutRemoteConfigurationTheDefaultsHoldAndTheBattlePassIsOff) {
    // Scripted before the managers exist, so the very first fetch fails.
    platform::RemoteConfig::DefaultInstance().ScriptFailure("offline");
    PlaceAll();
    // The 30 seconds are an upper limit; the loop ends as soon as the flag is set.
    EXPECT_TRUE(RunUntil([&] { return user->isGetData; }, 30));
    EXPECT_EQ(user->userType, UserType::NewUser);
    ASSERT_TRUE(user->battlePassConfigModel.has_value());
    EXPECT_NE(user->battlePassConfigModel->status, 1);
    EXPECT_FALSE(backend->is_remote_config_success);
}

TEST_F(UserConfigManagerTest, TheAdAndTicketChecksFollowPurchasesAndTheLevel) {
    data = PlaceDataManager();
    data->LoadData();
    user = Place<UserConfigManager>("UserConfigManager");
    // Set by hand because no remote configuration is read in this test; it is the level from which
    // both checks can pass.
    user->userHoleConfigData.levelNextStep = 5;
    struct Case {
        bool purchased;
        int level;
        bool ads;
        bool ticket;
    };
    // Ads need level 5 and no purchase, while tickets need either one of level 5 or a purchase. A
    // buyer at level 0 therefore gets tickets without ads, and a non-buyer at level 4 gets
    // neither.
    for (const Case c : {Case{false, 4, false, false}, Case{false, 5, true, true}, Case{false, 9, true, true},
                         Case{true, 0, false, true}, Case{true, 7, false, true}}) {
        data->dataSaved.isPurchaseIAP = c.purchased;
        data->dataSaved.level = c.level;
        EXPECT_EQ(user->CheckUserShowAds(), c.ads) << c.purchased << " " << c.level;
        EXPECT_EQ(user->CheckUserShowTicket(), c.ticket) << c.purchased << " " << c.level;
    }
}

TEST_F(UserConfigManagerTest, TheBoosterHolderIsOnePerRunAndResets) {
    auto& boosters = BoosterManager::GetInstance();
    boosters.bonusTime = 15;
    boosters.hammerBooster = true;
    // Comparing addresses proves that both calls return the same object, where equal values could
    // come from a copy.
    EXPECT_EQ(&BoosterManager::GetInstance(), &boosters);
    // The holder outlives a single test, so without a reset its values would carry over to
    // whatever uses it next.
    boosters.ResetBooster();
    EXPECT_EQ(boosters.bonusTime, 0);
    EXPECT_FALSE(boosters.hammerBooster);
}

}  // namespace
