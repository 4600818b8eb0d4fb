/*
 * Gives each pool test its own running engine and puts back the shared static state afterwards.
 * StartWith clears old state, installs the fake clocks and then starts the engine, and TearDown
 * undoes this even if the start failed. Frames is how tests let time pass, since neither the
 * clocks nor the engine are driven from elsewhere in the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/ParticlePool.h"
#include "foundation/SimplePool.h"
#include "platform/LocationServices.h"
#include "platform/PlatformServices.h"
#include "support/StaticState.h"
#include "support/LogCapture.h"

// A headless engine over a fresh data folder and fake clocks; the static pools start empty.
class PoolsTest : public testing::Test {
protected:
    void SetUp() override { StartWith(""); }

    // Restarts the engine on another assets folder (empty: the shipped assets).
    void StartWith(const std::string& assetsDir) {
        if (started) StopEngine();
        ResetStaticState();
        // The folder is named after the running test and emptied first, so files left by an
        // earlier run cannot affect this one.
        dataDir = testing::TempDir() + "plankora-pools-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        monotonic = std::make_shared<engine::FakeMonotonic>();
        clock = std::make_shared<engine::FakeClock>();
        // The clocks are installed before the engine starts, so code that reads the time during
        // startup already gets the fake one.
        engine::MonotonicSource::Set(monotonic);
        engine::Clock::SetDevice(clock);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.assetsDir = assetsDir;
        options.app.logToFile = false;
        // A failed assertion returns from this method before the flag is set, so TearDown will not
        // try to stop an engine that never started.
        ASSERT_TRUE(engine::StartEngine(options));
        started = true;
    }

    void StopEngine() {
        engine::StopEngine();
        ResetStaticState();
        // The static pools are cleared after the engine has stopped, so the next start finds no
        // entries for objects of the old one.
        SimplePool::Reset();
        ParticlePool::Reset();
        started = false;
    }

    void TearDown() override {
        if (started) StopEngine();
        engine::Time::timeScale = 1;
        platform::LocationServices::SetLocation(nullptr);
        ResetStaticState();
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            // The monotonic clock and the engine step advance by the same amount, so real time and
            // frame time stay together: Frames(60) is one second of each.
            monotonic->Advance(dt);
            engine::Application::Step(dt);
        }
    }

    std::string dataDir;
    bool started = false;
    std::shared_ptr<engine::FakeMonotonic> monotonic;
    std::shared_ptr<engine::FakeClock> clock;
};
