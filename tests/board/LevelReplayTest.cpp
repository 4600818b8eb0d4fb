#include <gtest/gtest.h>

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

namespace {

std::filesystem::path LevelsDir() { return std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels"; }

// Every board named by the shipped step lists, in list order.
std::vector<std::string> ShippedBoards() {
    std::vector<std::string> names;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadWholeFile(LevelsDir() / list), levels);
        for (const auto& entry : levels.allLevels) names.push_back(entry.level);
    }
    return names;
}

}  // namespace

TEST(ShippedLevelsTest, ThirtyLevelsInBothSteps) {
    std::vector<std::string> names = ShippedBoards();
    EXPECT_GE(names.size(), 60u);
    for (const auto& name : names) {
        auto board = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
        EXPECT_TRUE(board.board.has_value()) << board.error;
    }
}

namespace {

// Plates holding the world point (the set-up's pin test in the board file's terms).
std::vector<int> PlatesAt(const BoardData& board, engine::Vector2 p) {
    std::vector<int> ids;
    for (const auto& iron : board.irons) {
        engine::Vector3 local = engine::Quaternion::Euler(0, 0, -iron.rotation) *
                                engine::Vector3(p.x - iron.position.x, p.y - iron.position.y, 0);
        if (BoardValidator::Contains(iron.outline, {local.x / iron.scale.x, local.y / iron.scale.y}))
            ids.push_back(iron.id);
    }
    return ids;
}

}  // namespace

TEST(ShippedLevelsTest, HarderStepsAreRealPuzzles) {
    LevelDataScriptable step2;
    engine::FromJsonText(ReadWholeFile(LevelsDir() / "step2.json"), step2);
    int icy = 0;
    for (size_t level = 0; level < step2.allLevels.size(); ++level) {
        const std::string& name = step2.allLevels[level].level;
        auto parsed = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
        ASSERT_TRUE(parsed.board) << parsed.error;
        const BoardData& board = *parsed.board;
        std::map<int, int> pins;
        int overlaps = 0;
        bool ice = false;
        for (const auto& hole : board.holes) {
            std::vector<int> plates = PlatesAt(board, hole.position);
            if (hole.hasScrew)
                for (int id : plates) ++pins[id];
            if ((hole.hasScrew && plates.size() > 1) || (!hole.hasScrew && !plates.empty())) ++overlaps;
            ice = ice || hole.hasIce;
        }
        for (const auto& iron : board.irons) EXPECT_GE(pins[iron.id], 2) << name << " plate " << iron.id;
        if (level >= 9 && ice) ++icy;
        if (level < 2) continue;
        std::set<std::string> layers;
        for (const auto& iron : board.irons) layers.insert(iron.physicsLayer);
        EXPECT_GE(board.irons.size(), 4u) << name;
        EXPECT_GE(layers.size(), 2u) << name;
        EXPECT_GE(overlaps, 1) << name << ": no plate stands in another's way";
    }
    EXPECT_GE(icy, static_cast<int>(step2.allLevels.size()) - 9 - 2) << "ice screws from level 10 on";
}

class LevelReplayTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelReplayTest, RecordedSolutionWinsTheBoard) {
    const std::string& name = GetParam();
    auto board = BoardLoader::Parse(ReadWholeFile(LevelsDir() / name), name);
    ASSERT_TRUE(board.board.has_value()) << board.error;
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadBoardSolution(name), error);
    ASSERT_TRUE(taps.has_value()) << name << ": " << error;
    std::string dataDir = testing::TempDir() + "plankora-replay-" + name;
    std::filesystem::remove_all(dataDir);
    auto result = BoardReplay::Play(*board.board, *taps, dataDir);
    std::filesystem::remove_all(dataDir);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.won) << name << " was not won after " << result.taps.size() << " taps";
    ASSERT_FALSE(result.taps.empty());
    EXPECT_EQ(result.taps.back().objectLeft, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, testing::ValuesIn(ShippedBoards()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param.substr(0, info.param.find('.'));
                             return id;
                         });

TEST(ReplayTapsTest, ReadsHoleAndPointTapsAndRefusesMalformedLists) {
    std::string error;
    auto taps = BoardReplay::ParseTaps(R"({"taps": [{"hole": 3}, 4, {"x": 1.5, "y": -2}]})", error);
    ASSERT_TRUE(taps.has_value()) << error;
    ASSERT_EQ(taps->size(), 3u);
    EXPECT_EQ((*taps)[0].hole, 3);
    EXPECT_EQ((*taps)[1].hole, 4);
    EXPECT_FALSE((*taps)[2].hole.has_value());
    EXPECT_FLOAT_EQ((*taps)[2].point.y, -2);
    const std::pair<const char*, const char*> bad[] = {
        {"[{\"hole\": 1}", "not valid JSON"},
        {"{\"moves\": []}", "must be an array"},
        {"[{\"hole\": \"1\"}]", "tap 0: hole must be an integer"},
        {"[1, {\"x\": 2}]", "tap 1: needs a hole id or finite x and y"},
        {"[true]", "tap 0"},
    };
    for (auto [text, fault] : bad) {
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
    for (size_t i = 0; i < names.size(); ++i) {
        auto parsed = BoardLoader::Parse(ReadWholeFile(LevelsDir() / names[i]), names[i]);
        ASSERT_TRUE(parsed.board) << parsed.error;
        const BoardData& b = *parsed.board;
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
        if (!b.bombs.empty() && !firstBomb) {
            firstBomb = i;
            ASSERT_TRUE(b.tutorial.has_value()) << names[i];
            EXPECT_EQ(b.tutorial->kind, "bomb") << names[i];
        }
    }
    for (const char* what : {"keys", "extra hole", "timer bomb", "move bomb", "ice area", "arena lock", "ice plate"}) {
        ASSERT_TRUE(first.count(what)) << what << " is on no shipped board";
        EXPECT_GE(first[what] % 30, 4u) << what << " first appears on " << names[first[what]];
    }
}
