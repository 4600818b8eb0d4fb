#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BoardFixture.h"
#include "board/BoardLoader.h"
#include "board/BoardValidator.h"
#include "board/ConfigRemoteLevelData.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "board/LoadConfigLevelManager.h"
#include "board/LoadDataAddressable.h"
#include "board/StringToolbox.h"
#include "board/ZipDataToolbox.h"
#include "engine/EngineSetup.h"
#include "engine/assets/Addressables.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"

namespace {

namespace fs = std::filesystem;
using Velk::Common::Utils::StringToolbox;

// 1.5 million nested arrays: packed, the whole board is a few kilobytes.
constexpr size_t HOSTILE_DEPTH = 1500000;

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A playable board with one member replaced by `value` (or added when the board has none).
std::string BoardWith(const std::string& member, const std::string& value) {
    return R"({"numberIron": 1, "square": {"position": [0, 0], "outline": [[-8, -9], [8, -9], [8, 9], [-8, 9]]},
  "holes": [{"id": 1, "x": -2, "y": 0, "hasScrew": true}, {"id": 2, "x": 2, "y": 0, "hasScrew": true}],
  "irons": [{"id": 1, "x": 0, "y": 0, "physicsLayer": "Iron1", "outline": [[-3, -1], [3, -1], [3, 1], [-3, 1]]}],
  ")" + member + R"(": )" + value + "}";
}

std::string Crc32Hex(const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : text) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc ^ 0xFFFFFFFFu);
    return hex;
}

std::string CatalogueOf(const std::string& name, const std::string& file, const std::string& content) {
    return R"({"assets": {")" + name + R"(": {"file": ")" + file + R"(", "size": )" + std::to_string(content.size()) +
           R"(, "hash": ")" + Crc32Hex(content) + R"("}}})";
}

}  // namespace

// Each member the loader keeps as text, and the board itself, nested past any board's needs.
TEST(BoardLoaderTest, RefusesDeepNestingInEveryMemberBeforeReadingIt) {
    const struct {
        std::string member, value;
    } cases[] = {
        {"bombs", Nested(HOSTILE_DEPTH)},
        {"iceAreas", Nested(HOSTILE_DEPTH)},
        {"arenaLocks", Nested(HOSTILE_DEPTH)},
        {"tutorial", "{\"steps\": " + Nested(HOSTILE_DEPTH) + "}"},
        {"extra", Nested(BoardValidator::MAX_NESTING)},  // one level over: the board itself is the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        for (bool packed : {false, true}) {
            std::string text = BoardWith(c.member, c.value);
            if (packed) text = StringToolbox::Base64ZipEncodeString(text);
            auto result = BoardLoader::Parse(text, "deep.json");
            EXPECT_FALSE(result.board.has_value());
            EXPECT_NE(result.error.find("deep.json: nests deeper than 16 levels"), std::string::npos) << result.error;
        }
    }
    // Brackets inside strings are text, and obstacle records as deep as a board allows still load.
    auto quoted = BoardLoader::Parse(BoardWith("tutorial", "{\"text\": \"" + std::string(100, '[') + "\\\"[\"}"), "ok.json");
    EXPECT_TRUE(quoted.board.has_value()) << quoted.error;
    auto deepest = BoardLoader::Parse(BoardWith("bombs", Nested(BoardValidator::MAX_NESTING - 1)), "ok.json");
    ASSERT_TRUE(deepest.board.has_value()) << deepest.error;
    EXPECT_EQ(deepest.board->bombsJson, Nested(BoardValidator::MAX_NESTING - 1));
}

// A remote board from a catalogue that publishes it with its hash (so a good download is cached).
class HostileRemoteBoardTest : public BoardFixture {
protected:
    static constexpr const char* NAME = "Step1_Level_901";  // level index 900, past the built-in list

    void SetUp() override {
        remoteDir = testing::TempDir() + "plankora-hostile-remote-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(remoteDir);
        BoardFixture::SetUp();
    }
    // The game scene with its level manager (and the catalogue manager, which starts the loader).
    void StartGame() { Load(MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)})); }
    void TearDown() override {
        BoardFixture::TearDown();
        engine::Addressables::Reset();
        fs::remove_all(remoteDir);
    }
    void Publish(const std::string& content) {
        fs::create_directories(remoteDir);
        std::ofstream(fs::path(remoteDir) / "board.txt", std::ios::binary) << content;
        std::ofstream(fs::path(remoteDir) / "catalog.json") << CatalogueOf(NAME, "board.txt", content);
        engine::Settings::Set("remote_catalogue_url", "\"" + remoteDir + "\"");
    }
    // A later start of the game: a new process with the same data folder and nothing in memory.
    void Restart() {
        engine::StopEngine();
        engine::SceneManager::ClearRegistry();
        LevelDataScriptable::Reset();
        Game::AssetManagement::LoadDataAddressable::Reset();
        engine::Addressables::Reset();
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        ASSERT_TRUE(engine::StartEngine(options));
        engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
        StartGame();
    }
    // Asks the catalogue for level index 900 as the level flow does.
    LevelAsset AskForLevel900() {
        LevelAsset delivered;
        bool called = false;
        LoadConfigLevelManager::GetOrCreate()->GetLevel(900, LevelStepType::Step1, [&](LevelAsset board, ExceptionLoadLevelType) {
            called = true;
            delivered = std::move(board);
        });
        for (int i = 0; i < 60 && !called; ++i) Frames(1);
        EXPECT_TRUE(called);
        return delivered;
    }
    // The level manager loads level index 900 (its board index 2 is the built-in fallback).
    void PlayLevel900() {
        DataManager::instance->dataSaved.level = 900;
        DataManager::instance->dataSaved.indexLevel = 2;
        LevelManager::instance->LoadLevel();
        for (int i = 0; i < 60 && !LevelManager::instance->currentLevel; ++i) Frames(1);
    }
    void ExpectTheBuiltInFallback() {
        ASSERT_TRUE(LevelManager::instance->currentLevel);
        EXPECT_EQ(LevelManager::instance->currentLevel->boardName,
                  LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).allLevels[2].level);
    }
    std::string Cached() const { return dataDir + "/asset_cache/assets/" + NAME; }

    std::string remoteDir;
};

TEST_F(HostileRemoteBoardTest, ADeeplyNestedBoardIsRefusedUncachedAndEveryStartFallsBack) {
    const std::string hostile = StringToolbox::Base64ZipEncodeString(BoardWith("bombs", Nested(HOSTILE_DEPTH)));
    ASSERT_LT(hostile.size(), 16u * 1024u) << "the fixture is a small download";
    Publish(hostile);
    StartGame();

    EXPECT_FALSE(AskForLevel900());
    EXPECT_FALSE(fs::exists(Cached())) << "a refused board is not kept";
    PlayLevel900();
    ExpectTheBuiltInFallback();

    // The next start, with the server gone: nothing cached to crash on, the built-in board again.
    fs::remove_all(remoteDir);
    Restart();
    EXPECT_FALSE(AskForLevel900());
    PlayLevel900();
    ExpectTheBuiltInFallback();
}

TEST_F(HostileRemoteBoardTest, AHostileBoardCachedByAnOlderBuildIsRemovedNotRead) {
    // What an older build left: the catalogue and the download cached before the board was read.
    const std::string hostile = StringToolbox::Base64ZipEncodeString(BoardWith("iceAreas", Nested(HOSTILE_DEPTH)));
    fs::create_directories(fs::path(Cached()).parent_path());
    std::ofstream(Cached(), std::ios::binary) << hostile;
    std::ofstream(dataDir + "/asset_cache/catalog.json") << CatalogueOf(NAME, "board.txt", hostile);
    StartGame();

    EXPECT_FALSE(AskForLevel900());
    EXPECT_FALSE(fs::exists(Cached()));
    PlayLevel900();
    ExpectTheBuiltInFallback();
}

TEST_F(HostileRemoteBoardTest, AGoodBoardIsCachedAndPlayedOfflineAtTheNextStart) {
    BoardData good = MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)});
    good.name = NAME;
    Publish(StringToolbox::Base64ZipEncodeString(BoardLoader::ToJsonText(good)));
    StartGame();
    ASSERT_TRUE(AskForLevel900());
    EXPECT_TRUE(fs::exists(Cached()));

    fs::remove_all(remoteDir);
    Restart();
    ASSERT_TRUE(AskForLevel900());
    PlayLevel900();
    ASSERT_TRUE(LevelManager::instance->currentLevel);
    EXPECT_EQ(LevelManager::instance->currentLevel->boardName, NAME);
}

// The level lists come through the same loader: a deep list is refused before it is kept, and a deep
// list in the preference store is read as no list.
TEST_F(HostileRemoteBoardTest, ADeeplyNestedLevelListIsRefusedAndTheListInForceStays) {
    const std::string deep = R"({"configRemoteLevels": [{"levelRuntime": )" + Nested(HOSTILE_DEPTH) + "}]}";
    fs::create_directories(remoteDir);
    std::ofstream(fs::path(remoteDir) / "list.json", std::ios::binary) << deep;
    std::ofstream(fs::path(remoteDir) / "catalog.json") << CatalogueOf("config_step1", "list.json", deep);
    engine::Settings::Set("remote_catalogue_url", "\"" + remoteDir + "\"");
    StartGame();

    LoadConfigLevelManager* manager = LoadConfigLevelManager::GetOrCreate();
    manager->step1DefaultConfig.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{7, 0, false, ""}};
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, deep);
    manager->CheckSaveLocalConfig();
    EXPECT_EQ(manager->step1IndexLeveCache.count(7), 1u) << "the shipped list, not the unreadable cached one";

    Frames(30);  // the start-up refresh downloads the list
    EXPECT_EQ(manager->step1IndexLeveCache.count(7), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, ""), deep)
        << "the download did not replace the cached list";
    EXPECT_FALSE(fs::exists(dataDir + "/asset_cache/assets/config_step1"));
}
