#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardLoader.h"
#include "board/BoardReplay.h"
#include "board/LevelData.h"
#include "engine/json/JsonRecord.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path LevelsDir() { return std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels"; }

// Every board named by the shipped step lists, in list order.
std::vector<std::string> ShippedBoards() {
    std::vector<std::string> names;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadFile(LevelsDir() / list), levels);
        for (const auto& entry : levels.allLevels) names.push_back(entry.level);
    }
    return names;
}

}  // namespace

TEST(ShippedLevelsTest, ThirtyLevelsInBothSteps) {
    std::vector<std::string> names = ShippedBoards();
    EXPECT_GE(names.size(), 60u);
    for (const auto& name : names) {
        auto board = BoardLoader::Parse(ReadFile(LevelsDir() / name), name);
        EXPECT_TRUE(board.board.has_value()) << board.error;
    }
}

class LevelReplayTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelReplayTest, RecordedSolutionWinsTheBoard) {
    const std::string& name = GetParam();
    auto board = BoardLoader::Parse(ReadFile(LevelsDir() / name), name);
    ASSERT_TRUE(board.board.has_value()) << board.error;
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadFile(LevelsDir() / "solutions" / name), error);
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
