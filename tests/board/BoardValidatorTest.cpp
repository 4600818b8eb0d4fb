#include <gtest/gtest.h>

#include <string>

#include "board/BoardLoader.h"
#include "board/StringToolbox.h"

namespace {

const char* GOOD = R"({
  "numberIron": 1,
  "square": {"position": [0, 0], "outline": [[-8, -9], [8, -9], [8, 9], [-8, 9]]},
  "holes": [{"id": 1, "x": -2, "y": 0, "hasScrew": true}, {"id": 2, "x": 2, "y": 0, "hasScrew": true},
            {"id": 3, "x": 0, "y": 4, "hasLock": true}],
  "keys": [{"id": 1, "x": 0, "y": -3, "hole": 3}],
  "irons": [{"id": 1, "x": 0, "y": 0, "physicsLayer": "Iron1", "color": "#E8A25A",
             "outline": [[-3, -1], [3, -1], [3, 1], [-3, 1]]}]
})";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(BoardLoaderTest, ReadsAGoodBoardPlainOrPacked) {
    auto plain = BoardLoader::Parse(GOOD, "good.json");
    ASSERT_TRUE(plain.board.has_value()) << plain.error;
    EXPECT_EQ(plain.board->holes.size(), 3u);
    EXPECT_EQ(plain.board->keys.front().hole, 3);
    auto packed = BoardLoader::Parse(Velk::Common::Utils::StringToolbox::Base64ZipEncodeString(GOOD), "packed.json");
    ASSERT_TRUE(packed.board.has_value()) << packed.error;
    auto again = BoardLoader::Parse(BoardLoader::ToJsonText(*plain.board), "again.json");
    ASSERT_TRUE(again.board.has_value()) << again.error;
    EXPECT_EQ(again.board->irons.front().outline.size(), 4u);
}

TEST(BoardLoaderTest, RefusesMalformedBoardsNamingFileAndFault) {
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {"", "empty"},
        {"not json", "neither JSON nor Base64"},
        {"{not json", "not valid JSON"},
        {"{\"numberIron\": 1", "not valid JSON"},
        {Replace(GOOD, R"("numberIron": 1)", R"("numberIron": 2)"), "numberIron is 2 but the board has 1 plates"},
        {Replace(GOOD, R"("numberIron": 1)", R"("numberIron": "1")"), "numberIron must be an integer"},
        {Replace(GOOD, R"({"id": 2, "x": 2)", R"({"id": 1, "x": 2)"), "duplicate hole id 1"},
        {Replace(GOOD, R"({"id": 3, "x": 0, "y": 4, "hasLock": true})", R"({"id": 3, "x": 0, "y": 4, "hasIce": true})"),
         "an ice hole needs a screw"},
        {Replace(GOOD, R"("hole": 3)", R"("hole": 2)"), "key 1: names no locked hole"},
        {Replace(GOOD, R"("y": 4, "hasLock": true)", R"("y": 4, "hasLock": true, "hasScrew": true, "hasIce": true)"),
         "hole 3: an ice screw must pin a plate"},
        {Replace(GOOD, R"("physicsLayer": "Iron1")", R"("physicsLayer": "Screw")"), "is not one of Iron1 to Iron9"},
        {Replace(GOOD, R"([[-3, -1], [3, -1], [3, 1], [-3, 1]])", R"([[-3, -1], [3, -1]])"), "at least 3 are needed"},
        {Replace(GOOD, R"([[-3, -1], [3, -1], [3, 1], [-3, 1]])", R"([[-3, -1], [-3.001, -1], [3, 1]])"),
         "closer than"},
        {Replace(GOOD, R"([[-3, -1], [3, -1], [3, 1], [-3, 1]])", R"([[-3, -1], [3, 1], [3, -1], [-3, 1]])"), "cross"},
        {Replace(GOOD, R"([[-3, -1], [3, -1], [3, 1], [-3, 1]])", R"([[-3, 0], [0, 0], [3, 0]])"), "no area"},
        {Replace(GOOD, R"("color": "#E8A25A")", R"("color": "orange")"), "colour"},
        {Replace(GOOD, R"([[-3, -1], [3, -1], [3, 1], [-3, 1]])", R"([[-60, -1], [3, -1], [3, 1], [-3, 1]])"),
         "units from the centre"},
        {Replace(GOOD, R"("x": 0, "y": 0, "physicsLayer")", R"("x": 1e999, "y": 0, "physicsLayer")"), "not valid JSON"},
        {R"({"numberIron": 0, "square": {"outline": [[-8, -9], [8, -9], [8, 9]]}, "holes": [], "irons": []})",
         "no plate"},
    };
    for (const auto& c : cases) {
        auto result = BoardLoader::Parse(c.text, "bad.json");
        EXPECT_FALSE(result.board.has_value()) << c.fault;
        EXPECT_EQ(result.error.rfind("bad.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.fault), std::string::npos) << "expected '" << c.fault << "' in: " << result.error;
    }
}
