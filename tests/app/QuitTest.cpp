#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/assets/Addressables.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/RemoteConfig.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

constexpr float DT = 1.0f / 20.0f;
constexpr int HELD_TIMEOUT_SECONDS = 30;  // only the quit can end the held download within the waits below

// A catalogue whose one board download gets no answer until the test releases it.
class HeldCatalogue {
public:
    HeldCatalogue() : server_([this](const TestHttpServer::Request& r) { return Handle(r); }) {}
    ~HeldCatalogue() { Release(); }

    std::string Url() const { return server_.Url("/"); }
    bool BoardAsked() {
        for (const auto& r : server_.Requests())
            if (r.path == "/board.json") return true;
        return false;
    }
    bool Holding() {
        std::lock_guard lock(mutex_);
        return !released_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        answer_.notify_all();
    }

private:
    TestHttpServer::Reply Handle(const TestHttpServer::Request& request) {
        TestHttpServer::Reply reply;
        if (request.path == "/catalog.json") {
            reply.body = R"({"assets": {"Step1_Level_901": {"file": "board.json"}}})";
        } else if (request.path == "/board.json") {
            std::unique_lock lock(mutex_);
            answer_.wait(lock, [this] { return released_; });
            reply.status = 500;
        } else {
            reply.status = 404;
        }
        return reply;
    }

    std::mutex mutex_;
    std::condition_variable answer_;
    bool released_ = false;
    TestHttpServer server_;  // last: it goes first, after the release
};

// The player closes the window while the game waits on the network: the game ends without waiting for
// the answer, and what the player had is saved.
class QuitTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dataDir + "/settings.json") << R"({"remote_catalogue_url": ")" << catalogue.Url()
                                                  << R"(", "remote_catalogue_timeout": )" << HELD_TIMEOUT_SECONDS
                                                  << "}";
    }
    void TearDown() override {
        catalogue.Release();
        harness.Stop();
    }
    void StartGame() {
        GameHarness::Options options;
        options.dataDir = dataDir;
        harness.Start("Game", options);
        ASSERT_TRUE(harness.PumpUntil([] { return engine::Addressables::IsInitialized(); }, DT));
        for (int i = 0; i < 400 && !UserConfigManager::Instance->isGetData; ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            harness.Frames(1, DT);
        }
        ASSERT_TRUE(UserConfigManager::Instance->isGetData);
    }
    // As the window's close does: the frame loop ends, the quit work runs, the engine stops.
    void CloseTheWindow() {
        engine::Application::Quit();
        engine::Application::SendQuit();
        harness.Stop();
    }

    TempFolder folder{"plankora-quit"};  // first: it goes last
    const std::string dataDir = folder.path();
    HeldCatalogue catalogue;
    GameHarness harness;
};

TEST_F(QuitTest, ClosingDuringAHeldDownloadEndsItAtOnceAndKeepsTheSave) {
    StartGame();
    DataManager::Data& save = DataManager::instance->dataSaved;
    save.level = 900;  // past the built-in lists: its board comes from the catalogue
    save.indexLevel = 2;
    engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(harness.PumpUntil([&] { return catalogue.BoardAsked(); }, DT));
    DataManager::instance->dataSaved.coin = 4321;  // earned, not saved yet

    CloseTheWindow();
    EXPECT_TRUE(engine::Http::WaitIdle(5)) << "the download still holds a worker, so the exit would wait for it";
    EXPECT_TRUE(catalogue.Holding()) << "the server never answered: only the quit ended the download";

    catalogue.Release();
    StartGame();
    EXPECT_EQ(DataManager::instance->dataSaved.coin, 4321) << "the coins earned before closing are kept";
}

}  // namespace
