/*
 * Builds and tears down the world in which ad tests run. SetUp plugs in the service doubles and
 * starts the engine but places no managers, so a test can still change scripts or settings before
 * it calls StartGame. After that, Frames moves frame time alone while Advance moves the device
 * clock as well. The test keeps its own shared pointers to the doubles, through which it scripts
 * them and reads back what the managers did.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "platform/AdServices.h"
#include "platform/AdStandInTimer.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingAttribution.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedAppOpenService.h"
#include "platform/ScriptedMediationService.h"
#include "services/AdsManager.h"
#include "services/AppOpenAdsManager.h"
#include "services/MediationManager.h"
#include "services/ServiceSeams.h"
#include "support/IsolatedTest.h"

// A headless run with the foundation's managers, the ad gate (which places the wrapper and the app-open
// ads) and scripted ad services, recorded analytics and attribution, fake clocks and frames of 1/8 s.
class AdsTest : public IsolatedTest {
protected:
    static constexpr float STEP = 0.125f;  // exact in binary: timings compare without drift

    void SetUp() override {
        // A failed isolation ends SetUp here, before any setting, service or engine state is
        // touched.
        ASSERT_NO_FATAL_FAILURE(Isolate("plankora-ads", 0));
        clock->SetLocal(2025, 3, 14, 10, 0, 0);
        engine::Settings::Set("ads", R"({"interstitial_unit": "1111aaaa2222bbbb", "rewarded_unit": "3333cccc4444dddd",
            "banner_unit": "5555eeee6666ffff", "app_open_unit": "standin-app-pub-1/2"})");
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->script.fill = true;
        appOpen = std::make_shared<platform::ScriptedAppOpenService>();
        analytics = std::make_shared<platform::RecordingAnalytics>();
        attribution = std::make_shared<platform::RecordingAttribution>();
        platform::AdServices::SetMediation(mediation);
        platform::AdServices::SetAppOpen(appOpen);
        platform::ReportingServices::SetAnalytics(analytics);
        platform::ReportingServices::SetAttribution(attribution);
        PlugServiceSeams();

        // This local hides the GameConfig member of the same name until SetUp ends.
        engine::AppConfig config;
        config.headless = true;
        config.dataDir = root + "/data";
        config.assetsDir = PLANKORA_TEST_ASSETS;
        config.logToFile = false;
        engine::Application::Init(config);
        engine::SceneManager::Register(0, "Test", [] {});
        engine::SceneManager::LoadScene(0);
    }

    void TearDown() override {
        // The engine stops before the isolation is released, the reverse of the order in SetUp.
        engine::Application::Shutdown();
        Release();
    }

    template <class T>
    T* Place(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        engine::DontDestroyOnLoad(go);
        return go->AddComponent<T>();
    }

    // The kept managers as the first scene places them, then frames until the ads are set up.
    void StartGame() {
        data = Place<DataManager>("DataManager");
        config = Place<GameConfig>("GameConfig");
        manager = Place<GameManager>("GameManager");
        ads = Place<AdsManager>("AdsManager");
        // Six frames are 0.75 s of frame time; the device clock is not moved here.
        Frames(6);
        // A failed assert returns from StartGame only, so a test that must stop has to wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(MediationManager::Ins);
        ASSERT_TRUE(AppOpenAdsManager::Instance);
        ASSERT_TRUE(MediationManager::Ins->IsInitialized());
    }

    void Frames(int n, float dt = STEP) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    // Frames while the device clock keeps up with them.
    void Advance(float seconds) {
        // Rounds to the nearest whole frame: 1 s gives 8 frames, while 0.3 s gives 2.4 and so 2
        // frames, or 0.25 s.
        const int n = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so the frame already sees the time at its own end.
            clock->AdvanceSeconds(STEP);
            engine::Application::Step(STEP);
        }
    }

    // Valid only after StartGame has succeeded, as the instance is dereferenced without a check;
    // the same holds for AppOpen().
    MediationManager& Wrapper() { return *MediationManager::Ins; }
    AppOpenAdsManager& AppOpen() { return *AppOpenAdsManager::Instance; }
    DataManager::Data& Saved() { return data->dataSaved; }
    size_t Calls(const std::string& what, platform::AdFormat format) const {
        return mediation->CallsOf(what, format).size();
    }

    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::ScriptedAppOpenService> appOpen;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::shared_ptr<platform::RecordingAttribution> attribution;
    // These four stay null until StartGame and must not be used once TearDown has shut the engine
    // down.
    DataManager* data = nullptr;
    GameConfig* config = nullptr;
    GameManager* manager = nullptr;
    AdsManager* ads = nullptr;
};

// Counts how often a callback ran.
struct Counter {
    int count = 0;
    // The callback holds a pointer to this counter, so the counter must stay in place and outlive
    // every holder of the callback.
    std::function<void()> Fn() {
        return [this] { ++count; };
    }
};
