/*
 * Runs the level flow on a headless engine with its own data folder and plays level 1 through to
 * the opening of level 2. Solving a board lets the flow load the next one by itself, so the test
 * only steps frames and then compares the open board with the level tables. Progress is shared
 * through DataManager and finally read back from the preferences.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "board/GameScene.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "support/BoardPlay.h"
#include "support/TempFolder.h"

// The board's own level flow played with the pointer, without the game screen: both steps of level 1,
// then level 2 opens.
class GameFlowTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir = TestOwnPath("plankora-game-flow");
        // Progress left by an earlier run would change which board opens, so the folder is emptied
        // before the engine starts.
        std::filesystem::remove_all(dataDir);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        ASSERT_TRUE(engine::StartEngine(options));
        engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
    }
    void TearDown() override {
        // The engine stops before its data folder is deleted.
        engine::StopEngine();
        engine::SceneManager::ClearRegistry();
        LevelDataScriptable::Reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step(1.0f / 60.0f);
    }
    void PlaySolution() { PlayBoardSolution(150); }
    std::string dataDir;
};

TEST_F(GameFlowTest, LevelOneIsPlayableToTheNextLevel) {
    GameScene::StartAtLevel(1);
    Frames(3);
    ASSERT_TRUE(Level::Instance);
    EXPECT_EQ(Level::Instance->boardName, LevelDataScriptable::Stage(LevelStepType::Step1).allLevels[0].level);
    PlaySolution();
    Frames(200);  // the step-1 win reloads the scene for step 2
    ASSERT_TRUE(Level::Instance);
    EXPECT_TRUE(DataManager::instance->dataSaved.isNextLevel);
    EXPECT_EQ(Level::Instance->boardName, LevelDataScriptable::Stage(LevelStepType::Step2).allLevels[0].level);
    PlaySolution();
    Frames(200);
    ASSERT_TRUE(Level::Instance);
    // The saved level counts from zero: StartAtLevel(1) opened allLevels[0], and a saved 1 goes
    // with allLevels[1], back at step 1.
    EXPECT_EQ(DataManager::instance->dataSaved.level, 1);
    EXPECT_FALSE(DataManager::instance->dataSaved.isNextLevel);
    EXPECT_EQ(Level::Instance->boardName, LevelDataScriptable::Stage(LevelStepType::Step1).allLevels[1].level);
    // The advanced level was written to the store.
    engine::PlayerPrefs::Reset();
    DataManager::Data stored;
    EXPECT_TRUE(DataManager::FromStoredText(engine::PlayerPrefs::GetString("DataSaved"), stored));
    EXPECT_EQ(stored.level, 1);
}
