/*
 * Gives a platform test a running headless application with an empty temporary folder, a fake
 * clock and cleared settings. The clock, settings and services are global, so TearDown has to undo
 * them. Derived fixtures call this SetUp first and this TearDown last, so their own steps run
 * while the application is up.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/prefs/Settings.h"
#include "platform/PlatformServices.h"

// A headless application over a temporary data folder with a fake device clock.
class PlatformTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "plankora-platform-XXXXXX";
        // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        clock = std::make_shared<engine::FakeClock>();
        engine::Clock::SetDevice(clock);
        engine::Settings::Clear();
        engine::AppConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.logToFile = false;
        engine::Application::Init(config);
    }
    void TearDown() override {
        platform::PlatformServices::UseLocal();
        engine::Application::Shutdown();
        engine::Settings::Clear();
        engine::Clock::SetDevice(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::string dataDir;
    std::shared_ptr<engine::FakeClock> clock;
};
