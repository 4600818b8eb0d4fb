#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineSetup.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "platform/HttpNetworkTime.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedNotifications.h"
#include "support/IsolatedTest.h"
#include "support/LogCapture.h"

// A headless application on a fresh data folder with fake clocks (device clock at UTC+2 unless a test
// sets it), scripted notifications, and every network endpoint pointing nowhere.
class GameManagerTest : public IsolatedTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Isolate("plankora-gamemanager", 2 * 3600));
        clock->SetLocal(2024, 5, 10, 12, 0, 0);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = root + "/data";
        options.app.assetsDir = PLANKORA_TEST_ASSETS;
        options.app.logToFile = false;
        ASSERT_TRUE(engine::StartEngine(options));
        engine::UIModule::Install();
        UseHttpNetworkTime("http://127.0.0.1:9/", "http://127.0.0.1:9/");
        notifications = std::make_shared<platform::ScriptedNotifications>();
        platform::PlatformServices::SetNotifications(notifications);
        sceneBuilt = nullptr;
        engine::SceneManager::Register(0, "Loading", [] {});
        engine::SceneManager::Register(1, "Home", [] {
            if (sceneBuilt) sceneBuilt();
        });
        engine::SceneManager::LoadScene(0);
    }

    // The network time over HTTP from these endpoints instead of the device clock's stand-in.
    static void UseHttpNetworkTime(const std::string& dateUrl, const std::string& jsonUrl) {
        engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING, "\"http\"");
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + dateUrl + "\"");
        engine::Settings::Set(platform::HttpNetworkTime::JSON_URL_SETTING, "\"" + jsonUrl + "\"");
    }

    void TearDown() override {
        engine::Http::WaitIdle(10);
        engine::StopEngine();
        sceneBuilt = nullptr;
        Release();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    // Frames until the condition holds, letting the HTTP workers finish between frames.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Http::WaitIdle(5);
            Frames(1);
        }
        return done();
    }

    template <class T>
    T* Place(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // The foundation managers as the first scene places them, before their first frame.
    void PlaceCore() {
        data = Place<DataManager>("DataManager");
        config = Place<GameConfig>("GameConfig");
        manager = Place<GameManager>("GameManager");
    }

    // What the Home scene places when it is built.
    static inline std::function<void()> sceneBuilt;

    std::shared_ptr<platform::ScriptedNotifications> notifications;
    DataManager* data = nullptr;
    GameConfig* config = nullptr;
    GameManager* manager = nullptr;
};
