#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "engine/assets/Addressables.h"
#include "engine/core/SceneManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UserConfigManager.h"
#include "screens/game/FormGame.h"
#include "platform/RemoteConfig.h"
#include "support/BoardPlay.h"
#include "support/GameHarness.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;

constexpr float DT = 1.0f / 20.0f;
constexpr const char* REMOTE_BOARD = "Step1_Level_901";  // level index 900, past the built-in lists

// A catalogue server whose board download hangs until the test lets it answer, as a slow server does.
struct SlowServer {
    std::mutex mutex;
    std::condition_variable released;
    bool answer = false;
    int status = 200;
    std::string board = ReadWholeFile(fs::path(PLANKORA_TEST_ASSETS) / "levels" / "step1_005.json");

    TestHttpServer::Reply Handle(const TestHttpServer::Request& request) {
        TestHttpServer::Reply reply;
        if (request.path == "/catalog.json") {
            reply.body = std::string(R"({"assets": {")") + REMOTE_BOARD +
                         R"(": {"file": "board.json"}, "Step2_Level_901": {"file": "board.json"}}})";
        } else if (request.path == "/board.json") {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait_for(lock, std::chrono::seconds(20), [this] { return answer; });
            reply.status = status;
            reply.body = board;
        } else {
            reply.status = 404;
        }
        return reply;
    }
    void Release(int withStatus) {
        std::lock_guard<std::mutex> lock(mutex);
        status = withStatus;
        answer = true;
        released.notify_all();
    }
};

// The game scene with the remote catalogue on a local server: a level past the built-in list plays the
// server's board once it has come down.
class BoardLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir = testing::TempDir() + "plankora-board-loading-" + name;
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& r) { return slow.Handle(r); });
        std::ofstream(dataDir + "/settings.json") << R"({"remote_catalogue_url": ")" << server->Url("/") << R"("})";
        GameHarness::Options options;
        options.dataDir = dataDir;
        harness.Start("Game", options);
        // The level's records and the catalogue, as they stand when a player reaches a level.
        ASSERT_TRUE(harness.PumpUntil([] { return engine::Addressables::IsInitialized(); }, DT));
        for (int i = 0; i < 400 && !UserConfigManager::Instance->isGetData; ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);  // read on a worker: the same frame every run
            harness.Frames(1, DT);
        }
        ASSERT_TRUE(UserConfigManager::Instance->isGetData);
    }
    void TearDown() override {
        slow.Release(500);
        harness.Stop();
        server.reset();
        LevelDataScriptable::Reset();
        fs::remove_all(dataDir);
    }
    // Opens the game scene on level index 900 (its fallback board is the built-in board at index 2).
    void PlayLevel900(bool step2 = false) {
        DataManager::Data& save = DataManager::instance->dataSaved;
        save.level = 900;
        save.indexLevel = 2;
        save.isNextLevel = step2;
        engine::Ref<engine::GameObject> old(harness.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";
        ASSERT_NE(harness.Find("GameCanvas"), nullptr);
    }
    FormGame& Form() { return *FormGame::Current(); }
    static bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    engine::GameObject* Loading() { return harness.Find("GameCanvas/HUD/Loading"); }
    bool LoadingShown() {
        engine::GameObject* loading = Loading();
        return loading && loading->activeInHierarchy();
    }
    std::string TimeText() { return harness.ReadText("GameCanvas/HUD/LevelBar/Timer/TimeCount"); }

    std::string dataDir;
    SlowServer slow;
    std::unique_ptr<TestHttpServer> server;
    GameHarness harness;
};

struct LoadCase {
    const char* name;
    int status;         // what the server answers at last
    bool remoteBoard;   // the server's board is played (else the built-in fallback)
};

class SlowBoardTest : public BoardLoadingTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SlowBoardTest, TheCountDownWaitsForTheBoardBehindALoadingSign) {
    const LoadCase c = GetParam();
    PlayLevel900();
    // The download hangs: no board, the loading sign, and the count-down not running.
    harness.Advance(10.0f, DT);
    EXPECT_FALSE(LevelManager::instance->currentLevel);
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/Loading", true), "Loading...");
    EXPECT_FALSE(Form().countTween.IsActive());
    EXPECT_EQ(Form().timeFullPlay, 0);
    EXPECT_EQ(TimeText(), "01:00");

    // The server answers: the board (or the built-in one when the download failed) is placed and the
    // whole time is left to play it.
    slow.Release(c.status);
    ASSERT_TRUE(harness.PumpUntil([] { return static_cast<bool>(LevelManager::instance->currentLevel); }, DT));
    harness.Frames(1, DT);
    EXPECT_EQ(LevelManager::instance->currentLevel->boardName,
              c.remoteBoard ? REMOTE_BOARD : LevelDataScriptable::Stage(LevelStepType::Step1).allLevels[2].level);
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_EQ(Form().timeFullPlay, 1);
    EXPECT_GE(Form().currentDuration, 59);
    harness.Advance(2.0f, DT);
    EXPECT_NEAR(Form().currentDuration, 58, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, SlowBoardTest,
                         testing::Values(LoadCase{"Board", 200, true}, LoadCase{"Failure", 500, false}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(BoardLoadingTest, APausePopupOpenedWhileLoadingKeepsTheCountDownPaused) {
    PlayLevel900();
    harness.Advance(1.0f, DT);
    ASSERT_TRUE(LoadingShown());
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    slow.Release(200);
    ASSERT_TRUE(harness.PumpUntil([] { return static_cast<bool>(LevelManager::instance->currentLevel); }, DT));
    harness.Advance(3.0f, DT);
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(Form().countTween.IsActive());
    EXPECT_FALSE(Form().countTween.IsPlaying()) << "the pause popup holds the count-down";
    EXPECT_EQ(Form().currentDuration, 60);
}

// Step 2 starts its count-down as the warning closes: with the board still coming, it starts when the
// board is in place, on the step's time scaled once (180 s on the screen, 198 s with a VIP pass).
TEST_F(BoardLoadingTest, StepTwoWaitsPastTheWarningAndScalesItsTimeOnce) {
    GameConfig::instance->timePlayScale = 1.1f;
    UserConfigManager::Instance->boosterConfigData.status = 0;  // the warning, not the start-booster panel
    PlayLevel900(true);
    harness.Advance(4.0f, DT);
    ASSERT_FALSE(Active(harness.Find("GameCanvas/Popups/PopupWarning"))) << "the warning has closed";
    EXPECT_TRUE(LoadingShown());
    EXPECT_FALSE(Form().countTween.IsActive());
    slow.Release(200);
    ASSERT_TRUE(harness.PumpUntil([] { return static_cast<bool>(LevelManager::instance->currentLevel); }, DT));
    harness.Frames(1, DT);
    EXPECT_EQ(Form().timePerLevel, 198);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_GE(Form().currentDuration, 197);
}

// A built-in board is in place before the screen starts: the count-down starts at once, no sign shown.
TEST_F(BoardLoadingTest, ABuiltInBoardStartsTheCountDownAtOnce) {
    DataManager::instance->dataSaved.level = 0;
    DataManager::instance->dataSaved.indexLevel = 0;
    engine::SceneManager::LoadScene(2);
    harness.Frames(2, DT);
    EXPECT_TRUE(LevelManager::instance->currentLevel);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_FALSE(LoadingShown());
}

}  // namespace
