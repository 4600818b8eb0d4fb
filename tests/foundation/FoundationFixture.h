/*
 * Gives each test its own application: IsolatedTest supplies the folder and the clocks, SetUp
 * starts the engine on them with an empty scene, and TearDown shuts it down before the isolation
 * is released. Tests then place components and drive time by hand. Frames moves game time only, so
 * code that reads the device clock sees no time pass unless FramesWithClock or the clock itself is
 * used.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "platform/RemoteConfig.h"
#include "support/IsolatedTest.h"
#include "support/LogCapture.h"

// A process locale that writes 1234.5 as "1.234,5".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, given as a character code and not as the digit 3.
    std::string do_grouping() const override { return "\3"; }
};

// A headless application over a fresh data folder, the shipped assets, fake clocks and empty settings.
class FoundationTest : public IsolatedTest {
protected:
    void SetUp() override {
        // A failed isolation ends SetUp here, so the engine is not started on a real data folder.
        ASSERT_NO_FATAL_FAILURE(Isolate("plankora-foundation", 2 * 3600));
        dataDir = root + "/data";
        // Set before the application starts, so start-up code already sees noon on this day.
        clock->SetLocal(2024, 5, 10, 12, 0, 0);
        StartApplication(PLANKORA_TEST_ASSETS);
    }

    void TearDown() override {
        platform::RemoteConfig::DefaultInstance().Reset();
        engine::Http::WaitIdle(10);
        engine::Application::Shutdown();
        Release();
    }

    void StartApplication(const std::string& assets) {
        engine::AppConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.assetsDir = assets;
        config.logToFile = false;
        engine::Application::Init(config);
        engine::SceneManager::Register(0, "Test", [] {});
        engine::SceneManager::LoadScene(0);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    // Frames while the device clock moves with them.
    void FramesWithClock(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so code run by the step already reads the new time.
            clock->AdvanceSeconds(dt);
            engine::Application::Step(dt);
        }
    }

    template <class T>
    T* Place(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    DataManager* PlaceDataManager() { return Place<DataManager>("DataManager"); }
    // DataManager, GameConfig and GameManager as the first scene has them, before their first frame.
    void PlaceCore() {
        data = PlaceDataManager();
        config = Place<GameConfig>("GameConfig");
        manager = Place<GameManager>("GameManager");
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the text can be read back at
        // once.
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dataDir;
    DataManager* data = nullptr;
    GameConfig* config = nullptr;
    GameManager* manager = nullptr;
};
