/*
 * Runs each test inside a started engine whose time sources are fakes the test can reach. SetUp
 * installs both fakes before Init, and TearDown sets the sources back to null only after Shutdown.
 * A derived fixture that overrides either method has to call the base one.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "support/TempFolder.h"

// A headless application with fake clocks over a fresh data folder, torn down after each test.
class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        monotonic = std::make_shared<engine::FakeMonotonic>();
        clock = std::make_shared<engine::FakeClock>();
        engine::MonotonicSource::Set(monotonic);
        engine::Clock::SetDevice(clock);
        engine::AppConfig config;
        config.headless = true;
        dataFolder = std::make_unique<TempFolder>("plankora-core");
        config.dataDir = dataFolder->path();
        config.logToFile = false;
        engine::Application::Init(config);
    }
    void TearDown() override {
        engine::Application::Shutdown();
        engine::SceneManager::ClearRegistry();
        engine::Clock::SetDevice(nullptr);
        engine::MonotonicSource::Set(nullptr);
        dataFolder.reset();
    }
    // At the default dt, 60 frames make one second of game time.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Application::Step(dt);
    }
    std::shared_ptr<engine::FakeMonotonic> monotonic;
    std::shared_ptr<engine::FakeClock> clock;
    std::unique_ptr<TempFolder> dataFolder;
};
