#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/HttpNetworkTime.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "platform/ReportingServices.h"
#include "engine/ui/Text.h"
#include "screens/home/FormHome.h"
#include "screens/home/PopupNoInternet.h"
#include "services/BackendManager.h"
#include "support/GameHarness.h"
#include "support/TestHttpServer.h"

// The home screen of the headless game, visited as a player does: each visit loads the Home scene
// afresh, its clock is answered by a local web server whose "date" header follows the device clock, and
// the visit runs until the clock is taken. The game clock stays on the device clock (its own request
// at start fails), so moving the device clock moves both.
class HomeTest : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<TestHttpServer>([](const TestHttpServer::Request&) {
            TestHttpServer::Reply reply;
            reply.headers = {{"Date", HttpDate(engine::Clock::Device().UtcNow())}};
            return reply;
        });
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::ReportingServices::SetAnalytics(analytics);
        h.Start("Home");
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + server->Url("/") + "\"");
        h.Advance(0.5f);
        // Remote configuration is copied in and the per-user records read; tests then set values freely.
        auto settled = [] {
            BackendManager* backend = BackendManager::Peek();
            UserConfigManager* user = UserConfigManager::Instance.get();
            return (!backend || backend->IsRemoteConfigDone()) && (!user || user->isGetData);
        };
        for (int i = 0; i < 100 && !settled(); ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(1);
            h.Advance(0.1f);
        }
        ASSERT_TRUE(settled());
    }
    void TearDown() override {
        engine::Reachability::SetOnline(true);
        engine::Http::WaitIdle(5);
        h.Stop();
        server.reset();
    }

    static std::string HttpDate(const engine::DateTime& utc) {
        static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        char text[64];
        std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.DayOfWeek()], utc.Day(),
                      months[utc.Month() - 1], utc.Year(), utc.Hour(), utc.Minute(), utc.Second());
        return text;
    }

    FormHome* Home() const {
        if (engine::SceneManager::GetActiveScene().name() != "Home") return nullptr;
        return UIManager::instance ? UIManager::instance->formHome.get() : nullptr;
    }
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = h.Find(path);
        return go && go->activeInHierarchy();
    }

    // Loads the Home scene again (a new visit) and runs it until its clock is taken; false when the clock
    // never came.
    bool Visit() {
        engine::Ref<engine::GameObject> old(h.Find("HomeCanvas"));
        engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
        h.Frames(1);
        if (old || !h.Find("HomeCanvas") || !Home()) return false;
        return UntilClock();
    }
    // Frames of 1/20 s until the home clock is taken (the answer comes in real time).
    bool UntilClock() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (Home() && Home()->isTakenTime) return true;
            h.Advance(0.05f, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Home() && Home()->isTakenTime;
    }
    // A visit with its four timed checks run (the automatic popup comes 3.5 s after the clock).
    bool FullVisit() {
        if (!Visit()) return false;
        h.Advance(3.7f, 0.05f);
        return true;
    }

    GameHarness h;
    std::unique_ptr<TestHttpServer> server;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
};
