/*
 * Checks the shipped levels as data and then by playing them. The two step lists supply the board
 * names, each board is parsed by BoardLoader, and the tests look at its holes, plates, obstacles
 * and tutorial. The parameterised replay test takes the same names and feeds each recorded
 * solution through BoardReplay until the board is won. Everything is read from the test assets
 * folder, so an edit to a level, a list or a time configuration can fail here without any change
 * in code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BoardLoader.h"
#include "board/BoardReplay.h"
#include "board/BoardValidator.h"
#include "board/LevelData.h"
#include "engine/json/JsonRecord.h"
#include "support/BoardPlay.h"

#include <nlohmann/json.hpp>

namespace {

std::filesystem::path LevelsDir() { return std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels"; }

// Every board named by the shipped step lists, in list order.
std::vector<std::string> ShippedBoards() {
    // The step-1 names come first and the step-2 names follow. The obstacle test relies on this
    // order to turn a position back into a level.
    std::vector<std::string> names;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadWholeFile(LevelsDir() / list), levels);
        for (const auto& entry : levels.allLevels) names.push_back(entry.level);
    }
    return names;
}

}  // namespace

TEST(ShippedLevelsTest, AHundredLevelsInBothSteps) {
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        ASSERT_TRUE(engine::FromJsonText(ReadWholeFile(LevelsDir() / list), levels)) << list;
        EXPECT_GE(levels.allLevels.size(), 100u) << list;
        // Ids must equal the position plus one, so entry 0 has id 1 and entry 99 has id 100. A
        // gap, a repeat or a reordered entry breaks the match at that position.
        for (size_t i = 0; i < levels.allLevels.size(); ++i) EXPECT_EQ(levels.allLevels[i].id, static_cast<int>(i) + 1) << list;
    }
    for (const auto& name : ShippedBoards()) {
        auto board = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
        EXPECT_TRUE(board.board.has_value()) << board.error;
        EXPECT_FALSE(ReadBoardSolution(name).empty()) << name << " has no recorded solution";
    }
}

namespace {

// Plates holding the world point (the set-up's pin test in the board file's terms).
std::vector<int> PlatesAt(const BoardData& board, engine::Vector2 p) {
    std::vector<int> ids;
    for (const auto& iron : board.irons) {
        // Undoes the plate's placement in reverse: subtract the position, turn back by the
        // rotation, then divide by the scale. For a plate at (2, 0) turned by 90 degrees with
        // scale (2, 1), the point (2, 4) becomes (0, 4), then (4, 0), then (2, 0). The outline is
        // in unscaled plate coordinates, so dividing before turning back would be wrong for uneven
        // scales, and a scale of 0 has no inverse.
        engine::Vector3 local = engine::Quaternion::Euler(0, 0, -iron.rotation) *
                                engine::Vector3(p.x - iron.position.x, p.y - iron.position.y, 0);
        if (BoardValidator::Contains(iron.outline, {local.x / iron.scale.x, local.y / iron.scale.y}))
            ids.push_back(iron.id);
    }
    return ids;
}

}  // namespace

TEST(ShippedLevelsTest, EveryPlateIsHeldByTwoScrewsAndHardBoardsHideAFreeHoleUnderAPlate) {
    for (const auto& name : ShippedBoards()) {
        auto parsed = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
        ASSERT_TRUE(parsed.board) << parsed.error;
        const BoardData& board = *parsed.board;
        // Counts screws per plate id. A screw where plates overlap counts for each plate it passes
        // through, while a covered free hole counts once however many plates lie over it.
        std::map<int, int> pins;
        int coveredFree = 0;
        for (const auto& hole : board.holes) {
            std::vector<int> plates = PlatesAt(board, hole.position);
            if (hole.hasScrew)
                for (int id : plates) ++pins[id];
            else if (!plates.empty())
                ++coveredFree;
        }
        // Indexing the map gives 0 for a plate that no screw touches, so such a plate fails here
        // too instead of being skipped.
        for (const auto& iron : board.irons) EXPECT_GE(pins[iron.id], 2) << name << " plate " << iron.id;
        // From level 6 on a hard board starts with a free hole that a plate must leave first.
        int level = std::atoi(name.substr(name.find('_') + 1).c_str());
        if (name.rfind("step2_", 0) == 0 && level >= 6) EXPECT_GE(coveredFree, 1) << name << ": every free hole starts open";
    }
}

TEST(ShippedLevelsTest, TheFirstBoardGuidesItsFirstMoveForTheTutorial) {
    const std::string name = LevelDataScriptable::Load(LevelDataScriptable::STEP1_FILE).allLevels.at(0).level;
    auto parsed = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
    ASSERT_TRUE(parsed.board) << parsed.error;
    ASSERT_TRUE(parsed.board->tutorial.has_value()) << "the first board carries the tutorial";
    EXPECT_EQ(parsed.board->tutorial->kind, "move");
    // The tutorial points at the first screwed hole, then at the first free one: that is the recorded first move.
    int firstScrew = 0, firstFree = 0;
    for (const auto& hole : parsed.board->holes) {
        if (hole.hasScrew && !firstScrew) firstScrew = hole.id;
        if (!hole.hasScrew && !firstFree) firstFree = hole.id;
    }
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadBoardSolution(name), error);
    // One move takes two taps, first the screw and then the hole it goes to, so at least two are
    // needed before the list is indexed.
    ASSERT_TRUE(taps && taps->size() >= 2) << error;
    EXPECT_EQ((*taps)[0].hole, firstScrew);
    EXPECT_EQ((*taps)[1].hole, firstFree);
}

TEST(ShippedLevelsTest, TheLevelConfigurationTimesEveryBuiltInLevel) {
    LevelDataScriptable step1;
    engine::FromJsonText(ReadWholeFile(LevelsDir() / "step1.json"), step1);
    auto remote = nlohmann::json::parse(ReadWholeFile(std::filesystem::path(PLANKORA_TEST_ASSETS) / "remote_config.json"));
    const auto& playTime = remote["Playtime_Stage2"]["playTime"];
    ASSERT_GE(playTime.size(), step1.allLevels.size()) << "a step-2 time for every level, by position";
    for (const auto& entry : playTime) EXPECT_GE(entry["timePlay"].get<int>(), 60);
    // The same rules run over the remote record and the default file shipped with the game, so a
    // player gets a time for each level from either source.
    for (const auto& records : {remote["level_config_data_editor"],
                                nlohmann::json::parse(ReadWholeFile(std::filesystem::path(PLANKORA_TEST_ASSETS) / "data" /
                                                                    "level_config_default.json"))}) {
        // A set counts distinct levels. With 100 levels, 100 records that name level 7 twice would
        // give 99 and fail.
        std::set<int> timed;
        for (const auto& r : records["levelConfig"]) {
            EXPECT_GE(r["step1Time"].get<int>(), 60);
            // An id of 0 or below names no replacement board; a positive one would swap a board
            // for players as soon as the record is read.
            EXPECT_LE(r["step1"].get<int>(), 0) << "times only: no board is swapped";
            EXPECT_LE(r["step2"].get<int>(), 0);
            timed.insert(r["level"].get<int>());
        }
        EXPECT_EQ(timed.size(), step1.allLevels.size());
    }
}

// The parameter is a board file name, so each shipped board is its own test and a failure names
// the board at fault.
class LevelReplayTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelReplayTest, RecordedSolutionWinsTheBoard) {
    const std::string& name = GetParam();
    auto board = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
    ASSERT_TRUE(board.board.has_value()) << board.error;
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadBoardSolution(name), error);
    ASSERT_TRUE(taps.has_value()) << name << ": " << error;
    // The board name is part of the folder, so replays running side by side do not share data. It
    // is removed before the run as well as after, because a run that was cut short may have left
    // saved state behind.
    std::string dataDir = testing::TempDir() + "plankora-replay-" + name;
    std::filesystem::remove_all(dataDir);
    auto result = BoardReplay::Play(*board.board, *taps, dataDir);
    std::filesystem::remove_all(dataDir);
    // An error means that the replay itself went wrong, whereas a replay without error can still
    // end unwon when the solution no longer fits the board.
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.won) << name << " was not won after " << result.taps.size() << " taps";
    // Must stop the test when empty, since back() on an empty list is undefined.
    ASSERT_FALSE(result.taps.empty());
    EXPECT_EQ(result.taps.back().objectLeft, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, testing::ValuesIn(ShippedBoards()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the extension is cut at the dot: "step1_005.json" becomes
                             // "step1_005".
                             std::string id = info.param.substr(0, info.param.find('.'));
                             return id;
                         });

TEST(ReplayTapsTest, ReadsHoleAndPointTapsAndRefusesMalformedLists) {
    std::string error;
    // A tap may be an object with a hole, a bare hole id or a point. A point leaves hole empty,
    // and that is how the two kinds are told apart.
    auto taps = BoardReplay::ParseTaps(R"({"taps": [{"hole": 3}, 4, {"x": 1.5, "y": -2}]})", error);
    ASSERT_TRUE(taps.has_value()) << error;
    ASSERT_EQ(taps->size(), 3u);
    EXPECT_EQ((*taps)[0].hole, 3);
    EXPECT_EQ((*taps)[1].hole, 4);
    EXPECT_FALSE((*taps)[2].hole.has_value());
    EXPECT_FLOAT_EQ((*taps)[2].point.y, -2);
    // Pairs a faulty text with a part of the message it must produce. Taps are numbered from 0, so
    // in the fourth text the valid 1 is tap 0 and the object without y is reported as tap 1.
    const std::pair<const char*, const char*> bad[] = {
        {"[{\"hole\": 1}", "not valid JSON"},
        {"{\"moves\": []}", "must be an array"},
        {"[{\"hole\": \"1\"}]", "tap 0: hole must be an integer"},
        {"[1, {\"x\": 2}]", "tap 1: needs a hole id or finite x and y"},
        {"[true]", "tap 0"},
    };
    for (auto [text, fault] : bad) {
        // Cleared for each text, or a message left from the previous one could satisfy the search
        // below.
        error.clear();
        EXPECT_FALSE(BoardReplay::ParseTaps(text, error).has_value()) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
    }
}

// Every obstacle appears in the catalogue, none on the first levels, and the first bomb level teaches
// the bomb.
TEST(ShippedLevelsTest, ObstaclesAppearFromLaterLevelsOnWithTheBombTutorialFirst) {
    std::map<std::string, size_t> first;
    std::vector<std::string> names = ShippedBoards();
    std::optional<size_t> firstBomb;
    const size_t step1Count = LevelDataScriptable::Load(LevelDataScriptable::STEP1_FILE).allLevels.size();
    for (size_t i = 0; i < names.size(); ++i) {
        auto parsed = BoardLoader::Parse(ReadWholeFile(LevelsDir() / names[i]), names[i]);
        ASSERT_TRUE(parsed.board) << parsed.error;
        const BoardData& b = *parsed.board;
        // Positions only grow through the loop and an entry is set once, so the map keeps the
        // earliest board of each obstacle.
        auto mark = [&](const std::string& what, bool present) {
            if (present && !first.count(what)) first[what] = i;
        };
        mark("keys", !b.keys.empty());
        mark("extra hole", std::any_of(b.holes.begin(), b.holes.end(), [](const auto& h) { return h.hasAdsHole; }));
        mark("timer bomb", std::any_of(b.bombs.begin(), b.bombs.end(), [](const auto& x) { return x.bombType == 0; }));
        mark("move bomb", std::any_of(b.bombs.begin(), b.bombs.end(), [](const auto& x) { return x.bombType == 1; }));
        mark("ice area", !b.iceAreas.empty());
        mark("arena lock", !b.arenaLocks.empty());
        mark("ice plate", std::any_of(b.irons.begin(), b.irons.end(), [](const auto& x) { return x.hasIce; }));
        // Either bomb kind counts, so the tutorial is required on the earliest board with a bomb,
        // whichever kind it is.
        if (!b.bombs.empty() && !firstBomb) {
            firstBomb = i;
            ASSERT_TRUE(b.tutorial.has_value()) << names[i];
            EXPECT_EQ(b.tutorial->kind, "bomb") << names[i];
        }
    }
    for (const char* what : {"keys", "extra hole", "timer bomb", "move bomb", "ice area", "arena lock", "ice plate"}) {
        // The assertion comes first because indexing a missing name would insert position 0. With
        // 100 step-1 boards, position 104 is step-2 index 4. As the index counts from 0, the limit
        // of 4 allows level 5 as the earliest.
        ASSERT_TRUE(first.count(what)) << what << " is on no shipped board";
        // Names hold the step-1 list, then the step-2 list: the level is the position within its list.
        size_t level = first[what] < step1Count ? first[what] : first[what] - step1Count;
        EXPECT_GE(level, 4u) << what << " first appears on " << names[first[what]];
    }
}
