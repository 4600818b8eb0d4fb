#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "battlepass/BattlePassManager.h"
#include "engine/core/Clock.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/FoundationFixture.h"
#include "foundation/UserConfigManager.h"
#include "platform/RemoteConfig.h"
#include "services/BackendManager.h"

// The battle pass on the managers the first scene places, with the remote configuration read from a
// file the test writes (the shipped values with some replaced) and the game clock at 10 Dec 2026.
class BattlePassTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        clock->SetLocal(2026, 12, 10, 12, 0, 0);
        RemoteValues({});
    }

    // A season: start date, running and break days, tier requirements (ids 0..n-1), each tier paying
    // `free` tickets on the free track and `vip` golden screws on the master track; the bank.
    static nlohmann::json Season(const std::string& start, float duartion, float timeBreak,
                                 const std::vector<int>& requests, int free = 2, int vip = 3, int bankRequest = 10,
                                 int bankMax = 5) {
        nlohmann::json tiers = nlohmann::json::array();
        for (size_t i = 0; i < requests.size(); ++i)
            tiers.push_back({{"id", i},
                             {"requestValue", requests[i]},
                             {"listFreeItem", {{{"itemValue1", free}, {"itemValue2", 0}, {"bonusItemTypes", 1}}}},
                             {"listVipItem", {{{"itemValue1", vip}, {"itemValue2", 0}, {"bonusItemTypes", 4}}}}});
        return {{"id", 7},           {"name", "Test"},        {"des", ""},
                {"startDate", start}, {"duartion", duartion}, {"timeBreak", timeBreak},
                {"iapVipPack1", 0},   {"listBattlePassModel", tiers},
                {"battlePassBankModel", {{"requestVaue", bankRequest}, {"maxValue", bankMax}}}};
    }
    // The remote configuration: the shipped values, the pass on from level 1, with `changes` applied
    // (a null value removes its key).
    void RemoteValues(const nlohmann::json& changes) {
        nlohmann::json values =
            nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"));
        values["battle_pass_config_data"] = {{"battlePassConfig", {{{"status", 1}, {"levelRequest", 1}}}}};
        for (const auto& [key, value] : changes.items()) {
            if (value.is_null())
                values.erase(key);
            else
                values[key] = value;
        }
        const std::string path = root + "/remote.json";
        WriteFile(path, values.dump());
        engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(path).dump());
    }
    void StoredState(const std::string& text) {
        engine::PlayerPrefs::SetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, text);
        engine::PlayerPrefs::Save();
    }
    // Places the managers and runs until the start-up season check has run.
    void Boot() {
        PlaceCore();
        user = Place<UserConfigManager>("UserConfigManager");
        backend = Place<BackendManager>("BackendManager");
        pass = Place<BattlePassManager>("BattlePassManager");
        ASSERT_TRUE(RunUntil([this] { return pass->isSeasonChecked; }, 20)) << "the season check never ran";
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
        }
        return done();
    }
    // The state as stored under its key.
    BattlePassSaveModel Stored() {
        BattlePassSaveModel stored;
        EXPECT_TRUE(engine::FromJsonText(engine::PlayerPrefs::GetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, ""),
                                         stored));
        return stored;
    }
    BattlePassSaveModel& State() { return pass->State(); }
    // The game clock moves to the device clock's time, as a new network time reading would.
    void SyncGameClock() {
        if (!manager || !manager->datetimeInternet) return;
        manager->datetimeInternet = engine::Clock::Device().Now();
        manager->realtimeGetInternet = engine::MonotonicSource::Current().Seconds();
    }

    UserConfigManager* user = nullptr;
    BackendManager* backend = nullptr;
    BattlePassManager* pass = nullptr;
};
