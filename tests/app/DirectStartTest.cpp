#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "board/CamControl.h"
#include "board/GameScene.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/RemoteConfig.h"
#include "screens/game/FormGame.h"
#include "support/LogCapture.h"
#include "support/StaticState.h"

namespace {

constexpr float DT = 1.0f / 20.0f;

// `plankora --level N` as app/main.cpp runs it: the engine starts, the game's scenes are registered and
// the game scene opens straight on level N, with no loading or home screen before it.
class DirectStartTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir = testing::TempDir() + "plankora-direct-start-" + name;
        std::filesystem::remove_all(dataDir);
        ResetStaticState();
        engine::Clock::SetDevice(std::make_shared<engine::FakeClock>());
        engine::MonotonicSource::Set(std::make_shared<engine::FakeMonotonic>());
        const auto settings = std::filesystem::path(PLANKORA_TEST_DATA).parent_path() / "support" / "offline-settings.json";
        setenv("PLANKORA_SETTINGS", settings.c_str(), 1);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        ASSERT_TRUE(engine::StartEngine(options));
        RegisterGameScenes();
    }
    void TearDown() override {
        engine::StopEngine();
        unsetenv("PLANKORA_SETTINGS");
        LevelDataScriptable::Reset();
        ResetStaticState();
        std::filesystem::remove_all(dataDir);
    }
    static bool LoadingShown(FormGame& form) {
        engine::Transform* loading = form.transform()->Find("HUD/Loading");
        return loading && loading->gameObject()->activeSelf();
    }
    void Advance(float seconds) {
        for (float t = 0; t < seconds; t += DT) engine::Application::Step(DT);
    }
    std::string dataDir;
};

// The level's time limit comes from its remote record, which the per-user manager reads a moment after
// the start: the count-down waits for it (the screen shows it is loading) and runs the level's own time.
class DirectStartLevelTest : public DirectStartTest, public testing::WithParamInterface<int> {};

TEST_P(DirectStartLevelTest, TheCountDownIsTheChosenLevelsOwn) {
    const int level = GetParam();
    GameScene::StartAtLevel(level);
    Advance(0.2f);
    FormGame* form = FormGame::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(DataManager::instance->dataSaved.level, level - 1);
    ASSERT_TRUE(LevelManager::instance && LevelManager::instance->currentLevel) << "a built-in board";
    EXPECT_FALSE(form->countTween.IsActive()) << "no count-down before the level's records are read";
    EXPECT_TRUE(LoadingShown(*form));
    // The camera frames the chosen level, not the opening view of the first two levels.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const CamControl::Fit fit = level > 2 ? CamControl::LEVEL_FIT : CamControl::OPENING_FIT;
    EXPECT_FLOAT_EQ(camera->orthographicSize,
                    CamControl::SizeFor(fit, engine::Renderer::screenWidth(), engine::Renderer::screenHeight()));

    // The remote configuration is read on a worker: each frame waits for it, so the records come at the
    // same frame in every run.
    for (int i = 0; i < 400 && !UserConfigManager::Instance->isGetData; ++i) {
        platform::RemoteConfig::DefaultInstance().WaitIdle(5);
        engine::Application::Step(DT);
    }
    ASSERT_TRUE(UserConfigManager::Instance->isGetData);
    Advance(1.0f);
    int expected = 60;
    if (auto record = UserConfigManager::Instance->GetLevelRemoteConfig(level); record && record->step1Time >= 1)
        expected = record->step1Time;
    if (level == 30) {
        EXPECT_EQ(expected, 70) << "the shipped record of level 30";
    }
    EXPECT_EQ(form->timePerLevel, expected);
    EXPECT_TRUE(form->countTween.IsPlaying());
    EXPECT_EQ(form->timeFullPlay, 1);
    EXPECT_GE(form->currentDuration, expected - 2);
    EXPECT_LE(form->currentDuration, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, DirectStartLevelTest, testing::Values(1, 3, 10, 15, 30));

// Remote configuration that is slow to come holds the step for a few seconds only: then the count-down
// runs on the default time, and says so.
TEST_F(DirectStartTest, ASlowRemoteConfigurationHoldsTheStepFiveSecondsAtMost) {
    platform::RemoteConfig::DefaultInstance().ScriptDelay(60);
    LogCapture log;
    GameScene::StartAtLevel(10);
    Advance(4.5f);
    FormGame* form = FormGame::Current();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->countTween.IsActive());
    EXPECT_TRUE(LoadingShown(*form));
    Advance(1.0f);
    EXPECT_TRUE(form->countTween.IsPlaying());
    EXPECT_EQ(form->timePerLevel, 60);
    EXPECT_FALSE(LoadingShown(*form));
    EXPECT_EQ(log.Count("Game screen: the level's remote records are not read; the step starts on the default time"), 1);
}

}  // namespace
