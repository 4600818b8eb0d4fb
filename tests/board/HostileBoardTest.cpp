#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/core/Clock.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "support/LogCapture.h"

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

// Each obstacle member, and the board itself, nested past any board's needs.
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
    auto deepest = BoardLoader::Parse(BoardWith("extra", Nested(BoardValidator::MAX_NESTING - 1)), "ok.json");
    EXPECT_TRUE(deepest.board.has_value()) << deepest.error;
    // At the limit an obstacle list reaches the reader, which refuses what is no record.
    auto bombs = BoardLoader::Parse(BoardWith("bombs", Nested(BoardValidator::MAX_NESTING - 1)), "ok.json");
    EXPECT_FALSE(bombs.board.has_value());
    EXPECT_NE(bombs.error.find("bombs[0] must be an object"), std::string::npos) << bombs.error;
}

namespace {

// A round plate of `points` points with radius 1 at `at`.
BoardIronData Disc(int id, engine::Vector2 at, size_t points, const std::string& layer = "Iron1") {
    BoardIronData iron;
    iron.id = id;
    iron.position = at;
    iron.physicsLayer = layer;
    for (size_t k = 0; k < points; ++k) {
        float a = 2 * engine::Mathf::PI * static_cast<float>(k) / static_cast<float>(points);
        iron.outline.push_back({std::cos(a), 0.8f * std::sin(a)});
    }
    return iron;
}

// `plates` discs on a grid 3 units apart (none over another), or all at the centre when stacked;
// `holes` holes, the first `screws` of them with a screw.
BoardData HeavyBoard(size_t plates, size_t points, size_t holes, size_t screws, bool stacked = false) {
    BoardData board;
    board.name = "heavy.json";
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    for (size_t i = 0; i < plates; ++i) {
        engine::Vector2 at = stacked ? engine::Vector2(0.01f * static_cast<float>(i), 0)
                                     : engine::Vector2(3.0f * static_cast<float>(i % 5) - 6, 3.0f * static_cast<float>(i / 5) - 6);
        board.irons.push_back(Disc(static_cast<int>(i) + 1, at, points, "Iron" + std::to_string(i % 9 + 1)));
    }
    for (size_t i = 0; i < holes; ++i) {
        BoardHoleData hole;
        hole.id = static_cast<int>(i) + 1;
        hole.position = {0.25f * static_cast<float>(i % 8) - 7, 0.25f * static_cast<float>(i / 8) + 7};
        hole.hasScrew = i < screws;
        board.holes.push_back(hole);
    }
    board.numberIron = static_cast<int>(plates);
    return board;
}

}  // namespace

// Heavy boards are refused as they are read, naming what exceeds which limit; a board at every limit
// loads. Through the text the catalogue delivers.
TEST(BoardValidatorTest, RefusesBoardsHeavierThanAPlayableBoardNamingTheLimit) {
    using V = BoardValidator;
    const struct {
        BoardData board;
        std::string fault;  // empty: accepted
    } cases[] = {
        {HeavyBoard(V::MAX_IRONS, 21, V::MAX_HOLES, V::MAX_SCREWS), ""},
        {HeavyBoard(8, V::MAX_OUTLINE_POINTS, 8, 8), ""},
        {HeavyBoard(V::MAX_IRONS + 1, 8, 30, 20), "the board has 25 plates, more than the 24 a board may have"},
        {HeavyBoard(4, 8, V::MAX_HOLES + 1, 20), "the board has 65 holes, more than the 64 a board may have"},
        {HeavyBoard(4, 8, V::MAX_HOLES, V::MAX_SCREWS + 1), "the board has 49 screws, more than the 48 a board may have"},
        {HeavyBoard(4, V::MAX_OUTLINE_POINTS + 1, 8, 8), "irons[0].outline has 65 points, more than the 64 an outline may have"},
        {HeavyBoard(9, 57, 8, 8), "the board has 513 plate outline points, more than the 512 a board may have"},
        {HeavyBoard(10, 8, 8, 8, true), ""},  // 45 pairs over each other
        {HeavyBoard(11, 8, 8, 8, true), "more than 48 pairs of plates lie over each other"},
        // The heavy boards that froze play: 64 stacked plates, 26 plates of 240 points, 20 of 170.
        {HeavyBoard(64, 8, 64, 48, true), "64 plates, more than the 24"},
        {HeavyBoard(26, 240, 40, 20), "26 plates, more than the 24"},
        {HeavyBoard(20, 170, 40, 20), "170 points, more than the 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.empty() ? "accepted" : c.fault);
        auto result = BoardLoader::Parse(BoardLoader::ToJsonText(c.board), "heavy.json");
        if (c.fault.empty()) {
            EXPECT_TRUE(result.board.has_value()) << result.error;
        } else {
            EXPECT_FALSE(result.board.has_value());
            EXPECT_NE(result.error.find(c.fault), std::string::npos) << result.error;
        }
    }
    // A board built in code (a tool's) meets the same limits.
    EXPECT_NE(BoardValidator::Validate(HeavyBoard(26, 8, 8, 8)).find("26 plates"), std::string::npos);
}

TEST(BoardValidatorTest, CountsPlatesLyingOverEachOther) {
    const struct {
        std::vector<BoardIronData> plates;
        size_t overlaps;
    } cases[] = {
        {{Disc(1, {0, 0}, 12), Disc(2, {0, 0}, 12)}, 1},            // the same place
        {{Disc(1, {0, 0}, 12), Disc(2, {1.5f, 0}, 12)}, 1},         // outlines crossing
        {{Disc(1, {0, 0}, 12), Disc(2, {2.5f, 0}, 12)}, 0},         // apart
        {{Disc(1, {0, 0}, 12), Disc(2, {1.9f, 1.5f}, 12)}, 0},      // bounds meet, outlines do not
        {{Disc(1, {0, 0}, 12), Disc(2, {0.5f, 0}, 12), Disc(3, {5, 0}, 12), Disc(4, {5.5f, 0}, 12)}, 2},
    };
    for (const auto& c : cases) {
        BoardData board = HeavyBoard(0, 0, 1, 1);
        board.irons = c.plates;
        EXPECT_EQ(BoardValidator::CountOverlaps(board), c.overlaps);
    }
    // Turned and scaled: a long thin plate turned upright reaches a plate above it.
    BoardData board = HeavyBoard(0, 0, 1, 1);
    board.irons = {Disc(1, {0, 0}, 12), Disc(2, {0, 3}, 12)};
    board.irons[0].scale = {3, 0.5f};
    EXPECT_EQ(BoardValidator::CountOverlaps(board), 0u);
    board.irons[0].rotation = 90;
    EXPECT_EQ(BoardValidator::CountOverlaps(board), 1u);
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

// Step times as a machine too slow for the board measures them: each read is `step` seconds after the
// last, so every step takes `step`.
struct SlowSteps : engine::MonotonicSource {
    explicit SlowSteps(double step) : step(step) {}
    double Seconds() const override { return step * static_cast<double>(reads++); }
    double step;
    mutable long long reads = 0;
};

TEST_F(HostileRemoteBoardTest, ABoardThatRunsAwayInPlayEndsAsAFailedLoadAndFallsBack) {
    BoardData good = MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)});
    good.name = NAME;
    Publish(StringToolbox::Base64ZipEncodeString(BoardLoader::ToJsonText(good)));
    StartGame();
    ASSERT_TRUE(AskForLevel900());
    PlayLevel900();
    ASSERT_TRUE(LevelManager::instance->currentLevel);
    ASSERT_EQ(LevelManager::instance->currentLevel->boardName, NAME);

    // Within the budget the board stays, however long it is played.
    engine::Physics2D::SetStepClock(std::make_shared<SlowSteps>(0.04));
    Frames(120);
    ASSERT_EQ(LevelManager::instance->currentLevel->boardName, NAME);

    // Over it, for a few frames: a short hitch is not a runaway.
    engine::Physics2D::SetStepClock(std::make_shared<SlowSteps>(0.2));
    Frames(5);
    engine::Physics2D::SetStepClock(nullptr);
    Frames(10);
    ASSERT_EQ(LevelManager::instance->currentLevel->boardName, NAME);

    // Over it frame after frame: the step falls back to the built-in board of the saved index.
    LogCapture log;
    engine::Physics2D::SetStepClock(std::make_shared<SlowSteps>(0.2));
    Frames(12);
    engine::Physics2D::SetStepClock(nullptr);
    ExpectTheBuiltInFallback();
    EXPECT_EQ(log.Count("Level: board 'Step1_Level_901' took over 50 ms a physics step for 10 frames"), 1) << log.All();
    EXPECT_EQ(LevelManager::instance->objectLeft, LevelManager::instance->currentLevel->numberIron);
    EXPECT_EQ(Level::Instance.get(), LevelManager::instance->currentLevel.get()) << "one board in play";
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
