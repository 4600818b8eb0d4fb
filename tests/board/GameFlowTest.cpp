#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardReplay.h"
#include "board/GameScene.h"
#include "board/Hole.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "foundation/DataManager.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The board's own level flow played with the pointer, without the game screen: both steps of level 1,
// then level 2 opens.
class GameFlowTest : public testing::Test {
protected:
    void SetUp() override {
        dataDir = testing::TempDir() + "plankora-game-flow";
        std::filesystem::remove_all(dataDir);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        ASSERT_TRUE(engine::StartEngine(options));
        engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
    }
    void TearDown() override {
        engine::StopEngine();
        engine::SceneManager::ClearRegistry();
        LevelDataScriptable::Reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step(1.0f / 60.0f);
    }
    // Plays the recorded solution of the board on screen by pointer presses on its holes.
    void PlaySolution() {
        ASSERT_TRUE(Level::Instance);
        std::string name = Level::Instance->boardName;
        std::string error;
        auto taps = BoardReplay::ParseTaps(
            ReadFile(std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels" / "solutions" / name), error);
        ASSERT_TRUE(taps) << error;
        for (const auto& tap : *taps) {
            engine::Vector3 at;
            for (auto& hole : Level::Instance->holes)
                if (hole->id == *tap.hole) at = hole->transform()->position();
            engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at);
            engine::Input::InjectPointerDown(screen.x, screen.y);
            engine::Input::InjectPointerUp(screen.x, screen.y);
            Frames(150);
            if (LevelManager::instance->isVictory) break;
        }
        ASSERT_TRUE(LevelManager::instance->isVictory) << name;
    }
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
    EXPECT_EQ(DataManager::instance->dataSaved.level, 1);
    EXPECT_FALSE(DataManager::instance->dataSaved.isNextLevel);
    EXPECT_EQ(Level::Instance->boardName, LevelDataScriptable::Stage(LevelStepType::Step1).allLevels[1].level);
    // The advanced level was written to the store.
    engine::PlayerPrefs::Reset();
    DataManager::Data stored;
    EXPECT_TRUE(DataManager::FromStoredText(engine::PlayerPrefs::GetString("DataSaved"), stored));
    EXPECT_EQ(stored.level, 1);
}
