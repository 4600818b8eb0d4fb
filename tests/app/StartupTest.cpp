/*
 * Runs the game's first scene for a given number of frames, quits, and then inspects the
 * preference file on disk and the managers the scene created. The tests cover a fresh start, the
 * country table and a damaged record.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "foundation/DeclaredOrder.h"
#include "foundation/FoundationFixture.h"
#include "app/GameScenes.h"
#include "foundation/PrefKeys.h"
#include "foundation/UserConfigManager.h"
#include "services/BackendManager.h"

namespace {

using Json = nlohmann::ordered_json;

// The first scene as the game runs it: its managers load, tune and save the record.
class StartupTest : public FoundationTest {
protected:
    void RunFirstScene(int frames) {
        // The registry is emptied first so that index 0 below means the game's own first scene.
        engine::SceneManager::ClearRegistry();
        RegisterGameScenes();
        engine::SceneManager::LoadScene(0);
        for (int i = 0; i < frames; ++i) {
            // Waiting for pending remote work before each frame ties the outcome to the number of
            // frames and not to how fast the fetch thread runs.
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            Frames(1);
        }
        engine::Application::SendQuit();
    }
    // The file is read anew on each call. The record inside it is JSON text stored as a string, so
    // callers parse a second time.
    Json Prefs() { return Json::parse(ReadFile(dataDir + "/prefs.json")); }
};

TEST_F(StartupTest, TheFirstSceneWritesARecordHoldingEveryDeclaredMember) {
    RunFirstScene(180);
    const Json record = Json::parse(Prefs().at(PrefKeys::DATA_SAVED).get<std::string>());
    // The ordered JSON type keeps the keys as written, so this comparison checks their order as
    // well as their presence.
    std::vector<std::string> names;
    for (const auto& [key, value] : record.items()) names.push_back(key);
    EXPECT_EQ(names, DECLARED_ORDER);
    EXPECT_EQ(record.at("isNew"), false);
    EXPECT_EQ(record.at("allDailyChallengeStatus").size(), 42u);
    EXPECT_GE(record.at("screwSkinUnlockStatus").size(), 15u);
    ASSERT_TRUE(BackendManager::Ins);
    EXPECT_TRUE(BackendManager::Ins->is_remote_config_success);
    ASSERT_TRUE(UserConfigManager::Instance);
    EXPECT_TRUE(UserConfigManager::Instance->isGetData);
    EXPECT_EQ(Prefs().at(PrefKeys::USER_TYPE), 1);
}

// The country names come from the shipped table, loaded as the first scene starts.
TEST_F(StartupTest, TheFirstSceneLoadsTheCountryNamesAsItStarts) {
    RunFirstScene(3);
    ASSERT_TRUE(GameConfig::instance);
    const auto& names = GameConfig::instance->countryData;
    EXPECT_GE(names.size(), 240u);
    // The count guard turns a missing country into a failed expectation, where a bare lookup would
    // throw.
    EXPECT_EQ(names.count("FR") ? names.at("FR") : "", "France");
    EXPECT_EQ(names.count("VN") ? names.at("VN") : "", "Vietnam");
}

TEST_F(StartupTest, ACorruptRecordStartsOnDefaultsAndKeepsTheBadText) {
    // The text breaks off after a key with no value, so it cannot be parsed. Save and Reset then
    // imitate a restart that finds it in the stored file.
    engine::PlayerPrefs::SetString(PrefKeys::DATA_SAVED, "{\"level\": 30, \"ticket\"");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reset();
    LogCapture log;
    RunFirstScene(60);
    EXPECT_GE(log.Count("Load Data Error:"), 1);
    const Json prefs = Prefs();
    EXPECT_EQ(prefs.at(PrefKeys::DATA_SAVED_UNREADABLE), "{\"level\": 30, \"ticket\"");
    const Json record = Json::parse(prefs.at(PrefKeys::DATA_SAVED).get<std::string>());
    // Level 0 and not 30 shows that nothing is salvaged from the readable part of the bad text.
    EXPECT_EQ(record.at("level"), 0);
    EXPECT_EQ(record.at("isNew"), false);
}

}  // namespace
