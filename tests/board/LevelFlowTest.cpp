/*
 * Follows a level request from the saved index to the board that is played, and from a win back to
 * the saved progress. The catalogue tests call GetLevel directly and catch its completion in an
 * Answer. The swap, victory and remote tests write DataManager's saved data and let LevelManager
 * or the game scene load. A completion may run inside the call or some frames later, so frames are
 * pumped before an answer that may be late is read. The managers, settings and stored preferences
 * are shared state, so managers must exist before a test writes to them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "BoardFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "board/BoardLoader.h"
#include "board/StringToolbox.h"
#include "engine/prefs/Settings.h"
#include "board/ConfigRemoteLevelData.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/LevelConfigSwap.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "foundation/LevelRemoteConfigModel.h"
#include "board/LevelStepRecords.h"
#include "board/LoadConfigLevelManager.h"
#include "board/ZipDataToolbox.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "platform/RemoteConfig.h"

namespace {

// Keeps called apart from board because a failed request also completes, with an empty board. A
// false called means no completion ran at all, which is a different result from being told that
// there is no board.
struct Answer {
    bool called = false;
    LevelAsset board;
    ExceptionLoadLevelType kind = ExceptionLoadLevelType::None;
};

// The returned callback holds a reference, so the Answer must outlive a request that is still
// pending. Tests therefore declare their answers first and pump frames before these go out of
// scope.
LoadConfigLevelManager::Completion Into(Answer& answer) {
    return [&answer](LevelAsset board, ExceptionLoadLevelType kind) {
        answer.called = true;
        answer.board = std::move(board);
        answer.kind = kind;
    };
}

}  // namespace

class CatalogueTest : public BoardFixture {
protected:
    // A frame passes before the pointer is handed out, so tests that read or overwrite the index
    // maps work on a manager that has already lived through one.
    LoadConfigLevelManager* Manager() {
        auto* manager = LoadConfigLevelManager::GetOrCreate();
        Frames(1);
        return manager;
    }
};

TEST_F(CatalogueTest, BuiltInBoardsAnswerAtOnceAndOthersGoRemote) {
    LoadConfigLevelManager* manager = Manager();
    const LevelDataScriptable& list = LoadConfigLevelManager::BuiltInList(LevelStepType::Step1);
    ASSERT_GT(list.Count(), 0);

    Answer first;
    manager->GetLevel(0, LevelStepType::Step1, Into(first));
    EXPECT_TRUE(first.called);  // before GetLevel returned
    ASSERT_TRUE(first.board);
    EXPECT_EQ(first.board->name, list.allLevels[0].level);

    // Past the list: the default remote name, which no catalogue holds here.
    Answer beyond;
    // Valid built-in indexes run from 0 to Count() - 1, so Count() itself is the first one that
    // has to be looked up remotely. That answer may take frames, unlike the one above.
    manager->GetLevel(list.Count(), LevelStepType::Step1, Into(beyond));
    Frames(5);
    EXPECT_TRUE(beyond.called);
    EXPECT_FALSE(beyond.board);
    EXPECT_NE(beyond.kind, ExceptionLoadLevelType::None);

    // With a step value that matches neither list used here, the completion is not called at all.
    // Code that waits for an answer must not pass such a value.
    Answer odd;
    manager->GetLevel(0, static_cast<LevelStepType>(7), Into(odd));
    Frames(2);
    EXPECT_FALSE(odd.called);
}

TEST_F(CatalogueTest, TheShippedIndexConfigurationsNameEveryBuiltInBoard) {
    LoadConfigLevelManager* manager = Manager();
    for (LevelStepType step : {LevelStepType::Step1, LevelStepType::Step2}) {
        const LevelDataScriptable& list = LoadConfigLevelManager::BuiltInList(step);
        // The map has to be the one of the same step as the list, since its size and its last
        // index are compared with that list.
        const auto& map = step == LevelStepType::Step1 ? manager->step1IndexLeveCache : manager->step2IndexLeveCache;
        ASSERT_EQ(static_cast<int>(map.size()), list.Count());
        for (const auto& [index, entry] : map) {
            EXPECT_EQ(entry.originConfigId, index);
            EXPECT_FALSE(entry.forceRemote);
        }
        Answer last;
        // No frame is pumped between the request and the check, so the last built-in index must be
        // answered inside GetLevel, just as the first one is.
        manager->GetLevel(list.Count() - 1, step, Into(last));
        ASSERT_TRUE(last.board);
        EXPECT_EQ(last.board->name, list.allLevels.back().level);
    }
    // The preloader fetches only boards past the built-in list.
    EXPECT_GT(LoadConfigLevelManager::PRELOAD_FROM + LoadConfigLevelManager::PRELOAD_AHEAD,
              LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).Count());

    // The capture has to exist before the load, or the message about the missing file would not be
    // counted.
    LogCapture log;
    ConfigRemoteLevelData kept;
    // One entry is put in beforehand so that a load that cleared its target on failure would show
    // up as size 0 instead of 1.
    kept.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{2, 1, false, ""}};
    LoadConfigLevelManager::LoadShippedConfig("levels/no_such_config.json", kept);
    EXPECT_EQ(kept.configRemoteLevels->size(), 1u) << "a missing file leaves the default as it was";
    EXPECT_EQ(log.Count("no shipped levels/no_such_config.json"), 1);
}

TEST_F(CatalogueTest, ConfigEntriesRouteTheRequest) {
    LoadConfigLevelManager* manager = Manager();
    ConfigRemoteLevelData config;
    // Each entry starts with the requested index, followed by the index to play, the force-remote
    // flag and a remote name. Request 0 plays list entry 1. Request 1 has the target -1 and ends
    // as Other. Request 2 points at entry 0, which is built in, but its flag sends it remote.
    // Request 3 has 999, past the list, with a name of its own.
    config.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{
        {0, 1, false, ""}, {1, -1, false, ""}, {2, 0, true, ""}, {3, 999, false, "Custom_Board"}};
    ASSERT_TRUE(manager->InitDataCache(manager->step1IndexLeveCache, config));

    // The four requests are issued back to back, so each needs its own Answer; sharing one would
    // let a later completion overwrite an earlier result.
    Answer remapped, negative, forced, named;
    manager->GetLevel(0, LevelStepType::Step1, Into(remapped));
    manager->GetLevel(1, LevelStepType::Step1, Into(negative));
    manager->GetLevel(2, LevelStepType::Step1, Into(forced));
    manager->GetLevel(3, LevelStepType::Step1, Into(named));
    Frames(5);
    ASSERT_TRUE(remapped.board);
    EXPECT_EQ(remapped.board->name, LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).allLevels[1].level);
    EXPECT_TRUE(negative.called);
    EXPECT_EQ(negative.kind, ExceptionLoadLevelType::Other);
    EXPECT_TRUE(forced.called);
    EXPECT_FALSE(forced.board);  // forced remote even though the list has the board
    EXPECT_TRUE(named.called);
    EXPECT_FALSE(named.board);

    // A list repeating an index is refused whole and leaves the map as it was.
    ConfigRemoteLevelData repeated;
    // Both entries claim index 5. The map must still hold the four entries installed above, so the
    // duplicate has to be found before the map is changed.
    repeated.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{5, 0, false, ""}, {5, 1, false, ""}};
    EXPECT_FALSE(manager->InitDataCache(manager->step1IndexLeveCache, repeated));
    EXPECT_EQ(manager->step1IndexLeveCache.size(), 4u);
}

TEST_F(CatalogueTest, AnUnreadableCacheFallsBackToTheShippedDefault) {
    LoadConfigLevelManager* manager = Manager();
    // Index 7 exists just in the step-1 default and index 3 just in the step-2 cache, so the key
    // found in a map afterwards tells which source filled it.
    manager->step1DefaultConfig.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{7, 0, false, ""}};
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_1_CONFIG, "{not json");
    ConfigRemoteLevelData cached;
    cached.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{3, 2, false, ""}};
    // The step-2 value is stored in the packed form of GetZipJsonData, which the check must be
    // able to read back. Step 1 holds plain broken text instead.
    engine::PlayerPrefs::SetString(LoadConfigLevelManager::KEY_SAVE_STEP_2_CONFIG, ZipDataToolbox::GetZipJsonData(cached));
    // The call still reports true although one of the two caches was unreadable; the steps are
    // handled separately, and a bad one does not spoil the other.
    EXPECT_TRUE(manager->CheckSaveLocalConfig());
    EXPECT_EQ(manager->step1IndexLeveCache.count(7), 1u);
    EXPECT_EQ(manager->step2IndexLeveCache.count(3), 1u);
}

TEST_F(CatalogueTest, LevelConfigSwapTakesTheReplacementOfItsStep) {
    const LevelDataScriptable& list = LoadConfigLevelManager::BuiltInList(LevelStepType::Step1);
    // Two different boards are needed, otherwise a swap and no swap would give equal results.
    ASSERT_GT(list.Count(), 1);
    LevelAsset original = list.GetBoard(0), replacement = list.GetBoard(1);
    BaseGame::ListLevelStepAssetData step1Source, step2Source;
    step1Source.listLevelStepAssetData.push_back({40, LevelStepModelData{0, replacement, "", LevelRate::Notset, {}}});
    ListLevelRemoteConfigData config;
    // The record is for level 12 and names id 40 for step 1 and 0 for step 2. Step 1 of level 12
    // therefore finds the replacement stored under id 40. Step 2 keeps the original because 0
    // names no board, and level 11 keeps it because it has no record.
    config.levelConfig.push_back({12, 40, 0, 0, 0});
    EXPECT_EQ(LevelConfigSwap::CheckLevelConfig(original, 12, LevelStepType::Step1, config, step1Source, step2Source), replacement);
    EXPECT_EQ(LevelConfigSwap::CheckLevelConfig(original, 12, LevelStepType::Step2, config, step1Source, step2Source), original);
    EXPECT_EQ(LevelConfigSwap::CheckLevelConfig(original, 11, LevelStepType::Step1, config, step1Source, step2Source), original);
    config.levelConfig[0].step1 = 41;  // no such id in the source
    EXPECT_EQ(LevelConfigSwap::CheckLevelConfig(original, 12, LevelStepType::Step1, config, step1Source, step2Source), original);
}

// The per-user board swap as the level flow takes it: a "level_config_data_editor" record naming board
// id 5 for step 1 and id 7 for step 2 of level number 3 makes the level manager's load play those
// boards of the step lists (found by their ids), and leaves other levels on their own boards.
TEST_F(CatalogueTest, ARemoteRecordSwapsTheBoardTheLevelManagerLoads) {
    ASSERT_NE(Load(MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)})), nullptr);
    // The override is cleared so that LoadLevel picks its board from the step lists and the swap
    // record.
    LevelManager::boardOverride.reset();
    auto* user = engine::GameObject::Create("UserConfigManager")->AddComponent<UserConfigManager>();
    Frames(1);
    user->listLevelRemoteConfigData.levelConfig = {{3, 5, 7, 0, 0}};
    // An unknown id gives an empty string, which the assertion in the loop below reports as a
    // failure, so a list without ids 5 or 7 cannot pass unnoticed.
    auto boardById = [](LevelStepType step, int id) {
        for (const auto& entry : LoadConfigLevelManager::BuiltInList(step).allLevels)
            if (entry.id == id) return entry.level;
        return std::string();
    };
    struct Case {
        int level;  // save index
        bool step2;
        std::string board;
    };
    // Records count levels from 1 and the save counts from 0: saved index 2 is level 3 and gets
    // the swap, while saved index 3 is level 4, has no record and plays its own list entry.
    const Case cases[] = {
        {2, false, boardById(LevelStepType::Step1, 5)},
        {2, true, boardById(LevelStepType::Step2, 7)},
        {3, false, LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).allLevels[3].level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.step2 ? " step 2" : " step 1"));
        ASSERT_FALSE(c.board.empty());
        DataManager::instance->dataSaved.level = c.level;
        DataManager::instance->dataSaved.indexLevel = c.level;
        DataManager::instance->dataSaved.isNextLevel = c.step2;
        // The level of the previous case is dropped first. Otherwise the wait below would end at
        // once on the old board and its name would be compared.
        LevelManager::instance->currentLevel.reset();
        LevelManager::instance->LoadLevel();
        for (int i = 0; i < 60 && !LevelManager::instance->currentLevel; ++i) Frames(1);
        ASSERT_TRUE(LevelManager::instance->currentLevel);
        EXPECT_EQ(LevelManager::instance->currentLevel->boardName, c.board);
    }
}

TEST_F(CatalogueTest, StepClassesAndTheirText) {
    BoardData board = MakeBoard({HoleAt(1, {-2, 0}, true, true), HoleAt(2, {2, 0}, true), HoleAt(3, {0, 5}, false)},
                                {Bar(1, {-2, 0}, {2, 0}, 0)});
    board.holes[2].hasLock = true;
    board.keys.push_back({1, {0, -4}, 3});
    // The first bomb has type 1 and the second keeps the default type, which yield the move and
    // time names in the text. The inactive third one adds nothing further.
    BoardBombData move, timer, idle;
    move.bombType = 1;
    idle.active = false;
    board.bombs = {move, timer, idle};
    LevelStepModelData step;
    EXPECT_EQ(step.GetLevelType(), "Normal");
    step.CheckLevelType(*LevelPrefab::Make(board));
    // The second pass over the same board shows that a class already noted is not added again.
    // "Normal" is the text while nothing has been noted.
    step.CheckLevelType(*LevelPrefab::Make(board));
    EXPECT_EQ(step.GetLevelType(), "ItemKey#ItemIceScrew#ItemBomb_Move#ItemBomb_Time");
}

// A remote "level_config_data_editor" record, read by the per-user configuration as at start, swaps the
// boards the game scene loads for the levels it names.
class RemoteBoardSwapTest : public BoardFixture {
protected:
    // The remote configuration is one instance for the whole process, so an activated record would
    // otherwise still be there for the tests that follow.
    void TearDown() override {
        platform::RemoteConfig::DefaultInstance().Reset();
        BoardFixture::TearDown();
    }
    // Remote configuration holding this record alone, fetched and activated, then read.
    void ReadRemoteLevelConfig(const std::string& record) {
        const std::string path = dataDir + "/remote.json";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the fetch reads it.
        std::ofstream(path) << R"({"level_config_data_editor": )" << record << "}";
        engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, "\"" + path + "\"");
        platform::RemoteConfig& remote = platform::RemoteConfig::DefaultInstance();
        // Empty means no reply yet, and false means the fetch failed. The loop stops on either
        // reply or after 600 rounds, and value_or(false) treats a timeout as a failure.
        std::optional<bool> fetched;
        remote.FetchAsync([&](const platform::RemoteConfigFetchResult& r) { fetched = r.success; });
        for (int i = 0; i < 600 && !fetched; ++i) {
            remote.WaitIdle(5);
            Frames(1);
        }
        ASSERT_TRUE(fetched.value_or(false));
        // Fetched values are activated before the user configuration reads its records, so that it
        // reads the new record.
        ASSERT_TRUE(remote.Activate());
        auto* user = engine::GameObject::Create("UserConfigManager")->AddComponent<UserConfigManager>();
        user->ReadRemoteRecords();
    }
    // The board the game scene plays for a 1-based level and step.
    std::string BoardPlayed(int level, bool step2) {
        // The save is written before the scene loads, because loading picks the board from it.
        // Level 2 is stored as index 1 in both fields.
        auto& save = DataManager::instance->dataSaved;
        save.level = level - 1;
        save.indexLevel = level - 1;
        save.isNextLevel = step2;
        engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
        Frames(3);
        // Without a level the result is an empty string, which matches no expected name, so the
        // case fails with a readable message instead of dereferencing null.
        return Level::Instance ? Level::Instance->boardName : "";
    }
};

TEST_F(RemoteBoardSwapTest, TheGameScenePlaysTheReplacementBoardOfItsStep) {
    // The first load is there to bring DataManager into being, since BoardPlayed writes to its
    // instance.
    engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    Frames(2);
    ASSERT_TRUE(DataManager::instance);
    // An ASSERT inside a helper returns from the helper alone, so this wrapper is what stops the
    // test when the fetch fails. Level 2 is named twice, with boards 5 and 9; the cases expect
    // board 5, so the first matching record wins.
    ASSERT_NO_FATAL_FAILURE(ReadRemoteLevelConfig(R"({"levelConfig": [
        {"level": 2, "step1": 5}, {"level": 3, "step2": 7, "step1Time": 80}, {"level": 4, "step1": 999},
        {"level": 2, "step1": 9}]})"));
    const struct {
        int level;
        bool step2;
        const char* board;
    } cases[] = {
        {2, false, "step1_005.json"},  // board 5 of the step-1 list
        {2, true, "step2_002.json"},   // the record names no step-2 board
        {3, true, "step2_007.json"},
        {3, false, "step1_003.json"},
        {4, false, "step1_004.json"},  // no board 999 in the list
        {5, false, "step1_005.json"},  // no record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.step2 ? " step 2" : " step 1"));
        EXPECT_EQ(BoardPlayed(c.level, c.step2), c.board);
        ASSERT_TRUE(LevelManager::instance->currentLevel);
        // The counter of plates left must start from the board that was loaded, or a swapped board
        // with another number of plates could not be won correctly.
        EXPECT_EQ(LevelManager::instance->objectLeft, LevelManager::instance->currentLevel->numberIron);
    }
}

class VictoryTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NE(Load(MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)})),
                  nullptr);
        // The pointer leads into the DataManager instance, so it is taken after the board is
        // loaded and holds only as long as that instance lives.
        save = &DataManager::instance->dataSaved;
    }
    DataManager::Data* save = nullptr;
};

TEST_F(VictoryTest, StepOneLeadsToStepTwoAndStepTwoAdvancesTheLevel) {
    save->level = 4;
    save->isNextLevel = false;
    save->cp_complete_norm = 4;
    LevelManager::instance->timeHit = 9;
    // The first win, on step 1, moves to step 2 of the same level, stores the 9 hits and raises
    // the completed count from 4 to 5. The second win, on step 2, raises the level from 4 to 5 and
    // returns to step 1.
    LevelManager::instance->Victory();
    EXPECT_TRUE(save->isNextLevel);
    EXPECT_EQ(save->easyTimeHit, 9);
    EXPECT_EQ(save->cp_complete_norm, 5);
    LevelManager::instance->Victory();
    EXPECT_EQ(save->level, 5);
    EXPECT_FALSE(save->isNextLevel);
    // The index follows the level while the built-in list reaches that far. Beyond it a replay
    // index is drawn, which the next test covers.
    EXPECT_EQ(save->indexLevel, LevelManager::instance->levelCount > 5 ? 5 : save->indexLevel);
    EXPECT_EQ(save->currentSpinProgress, 1);
}

TEST_F(VictoryTest, WinningTheLastBuiltInLevelDrawsAReplayBoard) {
    int count = LevelManager::instance->levelCount;
    // The draw runs from 5 to count - 2 and leaves out the index just played. With 8 levels that
    // is 5 or 6 without 6, so index 5 remains.
    ASSERT_GE(count, 8);
    // The draw varies from run to run, so one win could avoid index 6 by luck; twenty make a
    // repeat likely to show.
    for (int run = 0; run < 20; ++run) {
        save->level = count - 1;
        save->indexLevel = 6;
        save->isNextLevel = true;
        LevelManager::instance->Victory();
        EXPECT_GE(save->indexLevel, 5);
        EXPECT_LE(save->indexLevel, count - 2);
        EXPECT_NE(save->indexLevel, 6);
    }
}

// Remote boards from a local catalogue folder: packed as Base64 of zlib, and one that is malformed.
class RemoteBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        remoteDir = TestOwnPath("plankora-remote-boards");
        // Emptied first, so that files left by an interrupted run cannot answer a request.
        std::filesystem::remove_all(remoteDir);
        std::filesystem::create_directories(remoteDir);
        BoardData board = MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)});
        Write("good.txt", Velk::Common::Utils::StringToolbox::Base64ZipEncodeString(BoardLoader::ToJsonText(board)));
        // Claims two plates but lists none and has no holes, so the text is valid JSON that still
        // has to be refused as a board.
        Write("bad.txt", "{\"numberIron\": 2, \"holes\": []}");
        Write("catalog.json", R"({"assets": {"Step1_Level_901": {"file": "good.txt"}, "Step1_Level_902": {"file": "bad.txt"}}})");
        BoardFixture::SetUp();
        engine::Settings::Set("remote_catalogue_url", "\"" + remoteDir + "\"");
    }
    void TearDown() override {
        BoardFixture::TearDown();
        std::filesystem::remove_all(remoteDir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(std::filesystem::path(remoteDir) / name) << text;
    }
    std::string remoteDir;
};

TEST_F(RemoteBoardTest, PackedBoardsLoadAndMalformedOnesFallBackToBuiltIn) {
    ASSERT_NE(Load(MakeBoard({HoleAt(1, {-2, 0}, true), HoleAt(2, {2, 0}, true)}, {Bar(1, {-2, 0}, {2, 0}, 0)})), nullptr);
    LoadConfigLevelManager* manager = LoadConfigLevelManager::GetOrCreate();
    Answer good, bad, missing;
    // Remote names count from 1, so index 900 asks for Step1_Level_901, the good board, and 901
    // asks for the malformed one. Index 902 has no catalogue entry, which is reported as
    // RemoteNonExistLevel.
    manager->GetLevel(900, LevelStepType::Step1, Into(good));
    manager->GetLevel(901, LevelStepType::Step1, Into(bad));
    manager->GetLevel(902, LevelStepType::Step1, Into(missing));
    // The three answers may arrive in different frames, so the wait ends when all are in or after
    // 60 frames.
    for (int i = 0; i < 60 && !(good.called && bad.called && missing.called); ++i) Frames(1);
    ASSERT_TRUE(good.board);
    EXPECT_EQ(good.kind, ExceptionLoadLevelType::None);
    EXPECT_EQ(good.board->data.irons.size(), 1u);
    EXPECT_TRUE(bad.called);
    EXPECT_FALSE(bad.board);
    EXPECT_EQ(missing.kind, ExceptionLoadLevelType::RemoteNonExistLevel);

    // The level flow plays the built-in board of the saved index instead of the refused one.
    DataManager::instance->dataSaved.level = 901;
    // Level 901 leads to the malformed remote board, while the separate index 2 names the built-in
    // one to fall back on. Giving the two fields different values shows which of them the fallback
    // uses.
    DataManager::instance->dataSaved.indexLevel = 2;
    LevelManager::instance->LoadLevel();
    for (int i = 0; i < 60 && !LevelManager::instance->currentLevel; ++i) Frames(1);
    ASSERT_TRUE(LevelManager::instance->currentLevel);
    EXPECT_EQ(LevelManager::instance->currentLevel->boardName,
              LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).allLevels[2].level);
}
