/*
 * Plays level 1 headless through both of its boards, then reads back the record files that the run
 * left in its own data folder. The first board is won by playing its solution, the second by a
 * direct call to the level manager, and fixed-size frames carry the scene reload and the closing
 * events in between. The checks join the files by sequence number, because the analytics and
 * attribution records are written to different files and only that number orders them against each
 * other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/GameScenes.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAttribution.h"
#include "platform/ReportingServices.h"
#include "platform/ServiceRecord.h"
#include "services/BackendManager.h"
#include "support/StaticState.h"
#include "support/BoardPlay.h"
#include "support/TempFolder.h"

namespace {

// A headless run of the whole game on the desktop stand-ins: the streams in the data folder are what a
// player's session leaves behind.
class SessionStreamsTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir = TestOwnPath("plankora-session-streams");
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // The settings must be in the folder before StartEngine gets it. The unnamed stream closes
        // at the end of this statement, so the text is fully written by then. With the macro set
        // to tests/data, the source is tests/support/offline-settings.json.
        std::ofstream(dataDir + "/settings.json")
            << ReadWholeFile(std::filesystem::path(PLANKORA_TEST_DATA).parent_path() / "support" / "offline-settings.json");
        ResetStaticState();
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so
        // StopEngine is also called after a failed start.
        ASSERT_TRUE(engine::StartEngine(options));
        engine::Settings::Set("build_flavour", "\"release\"");
        RegisterGameScenes();
    }
    void TearDown() override {
        // The engine stops first, while its static state and its folder still exist.
        engine::StopEngine();
        LevelDataScriptable::Reset();
        ResetStaticState();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        // The step is fixed, so 200 frames are about 3.3 s of game time however fast the machine
        // is.
        for (int i = 0; i < n; ++i) engine::Application::Step(1.0f / 60.0f);
    }
    void PlaySolution() { PlayBoardSolution(150); }
    std::vector<platform::ServiceRecord> Stream(const char* file) const {
        return platform::ReadServiceRecords(dataDir + "/" + file);
    }
    // Returns the first match in file order. An empty stage accepts any record of that name;
    // otherwise a record without a stage parameter never matches. The pointer leads into the
    // caller's vector, so that vector must outlive it.
    static const platform::ServiceRecord* Find(const std::vector<platform::ServiceRecord>& records,
                                               const std::string& name, const std::string& stage = "") {
        for (const auto& r : records)
            if (r.name == name && (stage.empty() || (r.Find("stage") && r.Find("stage")->text == stage))) return &r;
        return nullptr;
    }
    std::string dataDir;
};

TEST_F(SessionStreamsTest, PlayingLevelOneWritesTheLevelFlowToTheAnalyticsStream) {
    GameScene::StartAtLevel(1);
    Frames(3);
    PlaySolution();
    Frames(200);  // the step-1 win reloads the scene for step 2
    ASSERT_TRUE(LevelManager::instance);
    // The second board is won through the level manager, as its last falling plate does (the board tests
    // play it with the pointer).
    LevelManager::instance->Victory();
    Frames(300);

    const auto events = Stream(platform::LocalAnalytics::EVENTS_FILE);
    ASSERT_FALSE(events.empty());
    // Strictly rising, so a repeated number fails too.
    for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1].sequence, events[i].sequence);

    const auto* firstWin = Find(events, "level_complete", "1");
    const auto* secondWin = Find(events, "level_complete", "2");
    const auto* checkpoint = Find(events, "checkpoint_end");
    ASSERT_NE(firstWin, nullptr);
    ASSERT_NE(secondWin, nullptr);
    ASSERT_NE(checkpoint, nullptr);
    // The whole parameter list is compared, so an added, missing or changed parameter fails.
    EXPECT_EQ(firstWin->parameters, (platform::ServiceParams{platform::ServiceParam::Text("level", "1"),
                                                             platform::ServiceParam::Text("stage", "1"),
                                                             platform::ServiceParam::Integer("duration_stage_2", 0)}));
    EXPECT_LT(firstWin->sequence, secondWin->sequence);
    EXPECT_EQ(checkpoint->parameters.size(), 9u);
    EXPECT_EQ(checkpoint->Find("level")->text, "1");
    const auto* start = Find(events, "level_start", "1");
    const auto* secondStart = Find(events, "level_start", "2");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(secondStart, nullptr);
    // The order checked is start 1, win 1, start 2, checkpoint.
    EXPECT_LT(start->sequence, firstWin->sequence);
    EXPECT_LT(firstWin->sequence, secondStart->sequence);
    EXPECT_LT(secondStart->sequence, checkpoint->sequence);
    const auto properties = Stream(platform::LocalAnalytics::PROPERTIES_FILE);
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties.front().name, "level");
    EXPECT_EQ(properties.front().parameters, (platform::ServiceParams{platform::ServiceParam::Text("value", "1")}));
    // Level 1 is an attribution milestone, sent after the checkpoint (the streams share one sequence).
    const auto attribution = Stream(platform::LocalAttribution::FILE);
    const auto* achieved = Find(attribution, "level_achieved_1");
    ASSERT_NE(achieved, nullptr);
    EXPECT_TRUE(achieved->parameters.empty());
    EXPECT_LT(checkpoint->sequence, achieved->sequence);
    // Find stops at the first match, so the count is what rules out a second milestone, either a
    // repeat of level 1 or one for another level.
    EXPECT_EQ(std::count_if(attribution.begin(), attribution.end(),
                            [](const auto& r) { return r.name.rfind("level_achieved_", 0) == 0; }),
              1);
}

}  // namespace
