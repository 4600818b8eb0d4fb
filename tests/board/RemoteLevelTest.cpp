/*
 * Runs the remote level manager against a small HTTP server on the local machine and checks what
 * it caches, refuses, preloads and reports. SetUp fills a table of paths and replies, starts the
 * server on it and hands its address to the settings before a test creates the manager. The tests
 * then drive the manager by stepping frames until the server has seen a request or a completion
 * has come in. Results are read from three places: the Answer a completion writes into, the saved
 * preferences and the manager's index maps. A count of calls goes with every Answer, so a request
 * answered twice shows up as well as one never answered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "BoardFixture.h"
#include "board/BoardLoader.h"
#include "board/ConfigRemoteLevelData.h"
#include "board/LoadConfigLevelManager.h"
#include "board/StringToolbox.h"
#include "board/ZipDataToolbox.h"
#include "engine/assets/Addressables.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "support/TestHttpServer.h"

namespace {

struct Answer {
    int calls = 0;
    LevelAsset board;
    ExceptionLoadLevelType kind = ExceptionLoadLevelType::None;
};

// The completion keeps a reference to the answer, so the Answer must still exist whenever the
// manager calls back. Counting the calls, rather than setting a flag, is what lets a test see a
// second call.
LoadConfigLevelManager::Completion Into(Answer& answer) {
    return [&answer](LevelAsset board, ExceptionLoadLevelType kind) {
        ++answer.calls;
        answer.board = std::move(board);
        answer.kind = kind;
    };
}

std::string ConfigText(std::vector<ConfigRemoteLevelModel> entries) {
    ConfigRemoteLevelData config;
    config.configRemoteLevels = std::move(entries);
    return ZipDataToolbox::GetZipJsonData(config);
}

}  // namespace

// A remote catalogue served over HTTP from 127.0.0.1: the per-step index configurations, a packed board
// and a plain one, each under its name.
class RemoteLevelTest : public BoardFixture {
protected:
    // The table is filled before the server starts, as its handler reads it. The address can only
    // be set afterwards, because it comes from the running server.
    void SetUp() override {
        BoardData board = MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)});
        files["/packed.txt"] =
            Velk::Common::Utils::StringToolbox::Base64ZipEncodeString(BoardLoader::ToJsonText(board));
        files["/plain.json"] = BoardLoader::ToJsonText(board);
        // Two distinct indices, 0 and 1, so a test that finds two entries in the step 1 map knows
        // this download is in force. Index 0 is forced to the remote board named Remote_Opening,
        // which the catalogue maps to the packed file.
        files["/step1.json"] = ConfigText({{0, 0, true, "Remote_Opening"}, {1, 999, false, ""}});
        // Repeats index 4: refused before it is cached.
        files["/step2.json"] = ConfigText({{4, 0, false, ""}, {4, 1, false, ""}});
        files["/catalog.json"] = R"({"assets": {
            "config_step1": {"file": "step1.json"}, "config_step2": {"file": "step2.json"},
            "Remote_Opening": {"file": "packed.txt"}, "Step1_Level_305": {"file": "plain.json"}}})";
        // The handler captures the fixture and looks up files under the lock. A path not in the
        // table gets a 404 with no body.
        server = std::make_unique<TestHttpServer>([this](const TestHttpServer::Request& request) {
            TestHttpServer::Reply reply;
            std::lock_guard<std::mutex> lock(filesMutex);
            auto it = files.find(request.path);
            if (it == files.end()) reply.status = 404;
            else reply.body = it->second;
            return reply;
        });
        BoardFixture::SetUp();
        engine::Settings::Set("remote_catalogue_url", "\"" + server->Url("/") + "\"");
    }
    // The base fixture is torn down while the server can still answer; the server goes last.
    void TearDown() override {
        BoardFixture::TearDown();
        server.reset();
    }

    // Each round runs one frame and sleeps 2 ms, giving the server real time to reply; 2000 rounds
    // make at least four seconds before giving up. The condition is asked once more at the end, so
    // it must be harmless to repeat, and success in the very last frame still counts.
    template <class F>
    bool PumpUntil(F done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Counts requests whose path matches exactly, so zero means the server was never asked for
    // that file.
    int Requests(const std::string& path) {
        int n = 0;
        for (const auto& request : server->Requests()) n += request.path == path;
        return n;
    }
    // The manager after its start-up refresh has fetched both configurations.
    LoadConfigLevelManager* Refreshed() {
        // The server's log shows that step2.json was asked for, not that the manager has dealt
        // with the reply. The three extra frames leave room for that.
        LoadConfigLevelManager* manager = LoadConfigLevelManager::GetOrCreate();
        EXPECT_TRUE(PumpUntil([this] { return Requests("/step2.json") > 0; }));
        Frames(3);
        return manager;
    }

    std::mutex filesMutex;
    std::map<std::string, std::string> files;
    // Declared after the table and its lock, so it is destroyed before them and its handler never
    // outlives what it reads.
    std::unique_ptr<TestHttpServer> server;
};

TEST_F(RemoteLevelTest, TheStartUpRefreshCachesAGoodConfigurationAndRefusesARepeatedIndex) {
    // A cache that is not the configuration gives way to the shipped default, then to the download.
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, "{not json");
    LoadConfigLevelManager* manager = LoadConfigLevelManager::GetOrCreate();
    // Set before the first frame is pumped. Index 9 occurs in no served file, so finding it later
    // proves that the default is still in force.
    manager->step2DefaultConfig.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{9, 0, false, ""}};
    ASSERT_TRUE(PumpUntil([this] { return Requests("/step2.json") > 0; }));
    Frames(3);

    auto cached1 = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(
        engine::PlayerPrefs::GetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, ""));
    ASSERT_TRUE(cached1 && cached1->configRemoteLevels);
    EXPECT_EQ(cached1->configRemoteLevels->size(), 2u);
    // Checked with ASSERT because at(0) on the next line would throw if the entry were absent.
    ASSERT_EQ(manager->step1IndexLeveCache.count(0), 1u);
    EXPECT_TRUE(manager->step1IndexLeveCache.at(0).forceRemote);

    EXPECT_FALSE(engine::PlayerPrefs::HasKey(LoadConfigLevelManager::KEY_SAVE_STEP_2_CONFIG))
        << "a list repeating a level index is never cached";
    EXPECT_EQ(manager->step2IndexLeveCache.size(), 1u);
    EXPECT_EQ(manager->step2IndexLeveCache.count(9), 1u) << "the configuration in force stays";

    // The refreshed entry sends level index 0 to its remote board, packed as Base64 of zlib.
    Answer opening;
    manager->GetLevel(0, LevelStepType::Step1, Into(opening));
    ASSERT_TRUE(PumpUntil([&] { return opening.calls > 0; }));
    ASSERT_TRUE(opening.board);
    EXPECT_EQ(opening.kind, ExceptionLoadLevelType::None);
    EXPECT_EQ(opening.board->data.holes.size(), 2u);
    EXPECT_EQ(opening.calls, 1);
}

TEST_F(RemoteLevelTest, ADownloadedConfigurationIsAppliedOnlyWhole) {
    LoadConfigLevelManager* manager = Refreshed();
    // The saved text is compared whole with this copy, so even a partial write by a refused
    // download would show.
    const std::string before = engine::PlayerPrefs::GetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, "");
    struct Case {
        const char* what;
        std::string text;
    };
    // In the second case 3 comes back only after 7. An implementation that filled the live map as
    // it read would already hold 3 and 7; the size of 2 and the missing 3 show that nothing leaked
    // in.
    for (const Case& c : {Case{"not JSON", "{\"configRemoteLevels\": ["},
                          Case{"repeated index", ConfigText({{3, 0, false, ""}, {7, 1, false, ""}, {3, 2, true, ""}})},
                          Case{"empty text", ""}}) {
        EXPECT_FALSE(manager->ApplyDownloadedConfig(c.text, LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG,
                                                    LevelStepType::Step1))
            << c.what;
        EXPECT_EQ(engine::PlayerPrefs::GetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, ""), before) << c.what;
        EXPECT_EQ(manager->step1IndexLeveCache.size(), 2u) << c.what;
        EXPECT_EQ(manager->step1IndexLeveCache.count(3), 0u) << c.what;
    }
    // Index 3 is accepted when it stands alone, and the new list replaces the old map instead of
    // joining it: one entry, not three.
    EXPECT_TRUE(manager->ApplyDownloadedConfig(ConfigText({{3, 0, false, ""}}),
                                               LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, LevelStepType::Step1));
    EXPECT_EQ(manager->step1IndexLeveCache.size(), 1u);
    EXPECT_EQ(manager->step1IndexLeveCache.count(3), 1u);
}

// With L one more than the index, 294 gives L = 295 and the board ten ahead is 305. Index 295
// would give 306, and no mark may appear for it.
TEST_F(RemoteLevelTest, TheBoardTenLevelsAheadIsPreloadedOnceAndThenAnsweredAtOnce) {
    LoadConfigLevelManager* manager = Refreshed();
    Answer ignored;
    manager->GetLevel(295, LevelStepType::Step1, Into(ignored));  // L = 296: no preload
    manager->GetLevel(294, LevelStepType::Step1, Into(ignored));  // L = 295: Step1_Level_305
    ASSERT_TRUE(PumpUntil([] { return engine::PlayerPrefs::HasKey("Step1_Level_305"); }));
    // The preference key is the board's own name, and the value 1 marks it as preloaded.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Step1_Level_305", 0), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Step1_Level_306"));
    EXPECT_EQ(Requests("/plain.json"), 1);

    // Held by the loader: the request for that level is answered before GetLevel returns.
    Answer ahead;
    manager->GetLevel(304, LevelStepType::Step1, Into(ahead));
    // No frame runs between the request and this check, so the completion must have been called
    // inside GetLevel.
    EXPECT_EQ(ahead.calls, 1);
    ASSERT_TRUE(ahead.board);

    // The mark stands for later runs: no second preload.
    engine::Addressables::Reset();
    manager->GetLevel(294, LevelStepType::Step1, Into(ignored));
    // There is no event to wait for when nothing should happen, so a fixed number of frames stands
    // in for it.
    for (int i = 0; i < 30; ++i) Frames(1);
    EXPECT_EQ(Requests("/plain.json"), 1);
}

TEST_F(RemoteLevelTest, UnsafeNamesMissingBoardsAndThrowingCompletionsAreAnsweredOnce) {
    LoadConfigLevelManager* manager = Refreshed();
    // Fills the step 1 map directly, without a download. Each index is one case: two names with
    // path parts, one name the catalogue lacks, and one with no name.
    ASSERT_TRUE(manager->InitDataCache(manager->step1IndexLeveCache,
                                       ConfigRemoteLevelData{std::vector<ConfigRemoteLevelModel>{
                                           {0, 999, false, "../../secrets"}, {1, 0, true, "a/b"},
                                           {2, 0, true, "No_Such_Board"}, {3, 0, false, ""}}}));
    Answer dotted, slashed, missing;
    manager->GetLevel(0, LevelStepType::Step1, Into(dotted));
    manager->GetLevel(1, LevelStepType::Step1, Into(slashed));
    manager->GetLevel(2, LevelStepType::Step1, Into(missing));
    ASSERT_TRUE(PumpUntil([&] { return missing.calls > 0; }));
    // A few more frames after the first answer, so that a late second call would be counted too.
    Frames(5);
    EXPECT_EQ(dotted.calls, 1);
    EXPECT_EQ(dotted.kind, ExceptionLoadLevelType::Other);
    EXPECT_EQ(slashed.calls, 1);
    EXPECT_EQ(slashed.kind, ExceptionLoadLevelType::Other);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.kind, ExceptionLoadLevelType::RemoteNonExistLevel);
    for (const auto& request : server->Requests())
        EXPECT_EQ(request.path.find(".."), std::string::npos) << request.path;

    // A completion that throws while a configured built-in board is handed over is not called again
    // with Other: each request is answered once.
    int calls = 0;
    // The exception must stay inside GetLevel, and the completion has to run before GetLevel
    // returns, since no frame follows before the count is read.
    EXPECT_NO_THROW(manager->GetLevel(3, LevelStepType::Step1, [&calls](LevelAsset, ExceptionLoadLevelType) {
        ++calls;
        throw std::runtime_error("the caller broke");
    }));
    EXPECT_EQ(calls, 1);
}
