/*
 * Gives network tests a headless engine over a fresh temporary folder, plus helpers that wait for
 * requests. SetUp builds the folders and starts the application; TearDown lets requests finish,
 * shuts down and removes the folder. In between, a test waits with PumpUntil or Settle, which pair
 * waiting on Http with draining the main-thread dispatcher, since completions run only when it is
 * drained.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/net/Http.h"
#include "engine/prefs/Settings.h"

// A headless application over fresh temporary data and assets folders.
class NetTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = testing::TempDir() + "plankora-net-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dataDir = root + "/data";
        assetsDir = root + "/assets";
        std::filesystem::create_directories(assetsDir);
        engine::Settings::Clear();
        engine::AppConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.assetsDir = assetsDir;
        config.logToFile = false;
        engine::Application::Init(config);
    }
    void TearDown() override {
        // Requests get up to ten seconds to finish while the application still exists.
        engine::Http::WaitIdle(10);
        engine::Application::Shutdown();
        engine::Settings::Clear();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(root, ec);
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs main-thread completions until the condition holds; false after the deadline.
    static bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::MainThreadDispatcher::Drain();
            if (done()) return true;
            engine::Http::WaitIdle(0.02);
        }
        // A completion posted during the last wait still counts, and with zero seconds the
        // condition is still tested once.
        engine::MainThreadDispatcher::Drain();
        return done();
    }
    // Lets every request finish and runs what they posted.
    static void Settle() {
        engine::Http::WaitIdle(10);
        engine::MainThreadDispatcher::Drain();
    }

    std::string root, dataDir, assetsDir;
};
