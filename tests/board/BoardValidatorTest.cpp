/*
 * Checks how BoardLoader::Parse turns board text into either a board or an error, working from one
 * small valid board and edited copies of it. Good text is read plain, packed and re-written by
 * ToJsonText, and the fields are then compared. For refusals, a table pairs broken text with a
 * phrase the error must contain, so the wording of the loader's messages is part of what is pinned
 * here. The edits are plain text substitutions, which ties the tables to the exact spelling and
 * spacing of the shared sample.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardLoader.h"
#include "board/StringToolbox.h"

namespace {

// The plate spans x -3 to 3 and y -1 to 1, so it covers the screws at (-2, 0) and (2, 0) but not
// hole 3 at (0, 4). Hole 3 is locked and key 1 names it. Several refusals below depend on these
// relations, and the edits search for these exact phrases, so even a change of spacing here breaks
// them.
const char* GOOD = R"({
  "numberIron": 1,
  "square": {"position": [0, 0], "outline": [[-8, -9], [8, -9], [8, 9], [-8, 9]]},
  "holes": [{"id": 1, "x": -2, "y": 0, "hasScrew": true}, {"id": 2, "x": 2, "y": 0, "hasScrew": true},
            {"id": 3, "x": 0, "y": 4, "hasLock": true}],
  "keys": [{"id": 1, "x": 0, "y": -3, "hole": 3}],
  "irons": [{"id": 1, "x": 0, "y": 0, "physicsLayer": "Iron1", "color": "#E8A25A",
             "outline": [[-3, -1], [3, -1], [3, 1], [-3, 1]]}]
})";

// Changes the first match and no later one, so the phrase passed in must be long enough to hit the
// intended member. A phrase that isn't found is reported as a test failure and the text comes back
// unchanged; otherwise a stale edit would quietly test the good board.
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
    // The same text in packed form goes through the same entry point, so Parse has to tell the two
    // forms apart by itself.
    auto packed = BoardLoader::Parse(Velk::Common::Utils::StringToolbox::Base64ZipEncodeString(GOOD), "packed.json");
    ASSERT_TRUE(packed.board.has_value()) << packed.error;
    // Writing the parsed board out and reading it again shows that the writer emits what the
    // reader accepts, down to the four outline points.
    auto again = BoardLoader::Parse(BoardLoader::ToJsonText(*plain.board), "again.json");
    ASSERT_TRUE(again.board.has_value()) << again.error;
    EXPECT_EQ(again.board->irons.front().outline.size(), 4u);
}

TEST(BoardLoaderTest, RefusesMalformedBoardsNamingFileAndFault) {
    // Each row breaks one rule. Some depend on geometry: the outline (-3, -1), (3, 1), (3, -1),
    // (-3, 1) has two edges that meet at the origin, (-3, 0), (0, 0), (3, 0) lies on one line, and
    // -3.001 puts two points 0.001 apart. An ice screw in hole 3 fails because (0, 4) is above the
    // plate's top edge at y 1.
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
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the message begins with the file name.
        EXPECT_EQ(result.error.rfind("bad.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.fault), std::string::npos) << "expected '" << c.fault << "' in: " << result.error;
    }
}

namespace {

// GOOD with one obstacle member added.
std::string GoodWith(const std::string& member, const std::string& value) {
    std::string text = GOOD;
    // The last closing brace is the root object's, so the member lands at top level. With "bombs"
    // and "[{}]" the text ends in , "bombs": [{}] and then the brace.
    text.insert(text.rfind('}'), ", \"" + member + "\": " + value);
    return text;
}

// The count of 12 and the 2 collisions differ from the defaults of 60 and 3 checked further down,
// so a member the loader failed to read would show up.
const char* BOMB = R"([{"x": 0, "y": 3, "bombType": 1, "maxTimeAlive": 12, "timeDeath": 0, "requestCollisonNumber": 2,
  "explosionRadius": 2.5, "explosionForce": 30, "firstLocalPosition": [0, 4]}])";
const char* ICE = R"([{"points": [[-4, -6], [4, -6], [4, -4], [-4, -4]]}])";
// Two pictures for a NumberKey of 2: the loader refuses a list whose length differs from the key
// count.
const char* LOCK = R"([{"x": 4, "y": -6, "area": [[-2, -1], [2, -1], [2, 1], [-2, 1]], "trigger": [0, -10],
  "triggerSize": [16, 1], "NumberKey": 2, "lockSprites": ["icon/lock", "icon/lock"]}])";

}  // namespace

// A board's obstacles reach the board as the file authored them, and survive the tools' re-writing.
TEST(BoardLoaderTest, KeepsBombsIceAreasArenaLocksAndTutorial) {
    std::string text = GoodWith("bombs", BOMB);
    text = Replace(text, "\"keys\"",
                   std::string("\"iceAreas\": ") + ICE + ", \"arenaLocks\": " + LOCK +
                       ", \"tutorial\": {\"kind\": \"bomb\", \"holePutUp\": 2}, \"keys\"");
    // The first pass reads the authored text and the second reads what ToJsonText made of it, so
    // the same expectations cover both reading and writing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto result = BoardLoader::Parse(text, "obstacles.json");
        ASSERT_TRUE(result.board.has_value()) << result.error;
        const BoardData& b = *result.board;
        ASSERT_EQ(b.bombs.size(), 1u);
        EXPECT_EQ(b.bombs[0].bombType, 1);
        EXPECT_FLOAT_EQ(b.bombs[0].maxTimeAlive, 12);
        EXPECT_FLOAT_EQ(b.bombs[0].timeDeath, 0);
        EXPECT_EQ(b.bombs[0].requestCollisonNumber, 2);
        EXPECT_FLOAT_EQ(b.bombs[0].explosionRadius, 2.5f);
        EXPECT_FLOAT_EQ(b.bombs[0].firstLocalPositionBoom.y, 4);
        ASSERT_EQ(b.iceAreas.size(), 1u);
        EXPECT_EQ(b.iceAreas[0].points.size(), 4u);
        ASSERT_EQ(b.arenaLocks.size(), 1u);
        EXPECT_EQ(b.arenaLocks[0].NumberKey, 2);
        EXPECT_FLOAT_EQ(b.arenaLocks[0].trigger.y, -10);
        ASSERT_TRUE(b.tutorial.has_value());
        EXPECT_EQ(b.tutorial->kind, "bomb");
        EXPECT_EQ(b.tutorial->holePutUp, 2);
        text = BoardLoader::ToJsonText(b);
    }
    // Unauthored values take the component defaults; a lock without pictures gets one per key.
    auto plain = BoardLoader::Parse(GoodWith("bombs", R"([{"x": 1}])"), "defaults.json");
    ASSERT_TRUE(plain.board.has_value()) << plain.error;
    EXPECT_EQ(plain.board->bombs[0].requestCollisonNumber, 3);
    EXPECT_FLOAT_EQ(plain.board->bombs[0].maxTimeAlive, 60);
    EXPECT_FLOAT_EQ(plain.board->bombs[0].explosionForce, 40);
    auto lock = BoardLoader::Parse(GoodWith("arenaLocks", R"([{"area": [[-1, -1], [1, -1], [0, 1]], "NumberKey": 4}])"),
                                   "l.json");
    ASSERT_TRUE(lock.board.has_value()) << lock.error;
    EXPECT_EQ(lock.board->arenaLocks[0].lockSprites.size(), 4u);
}

TEST(BoardLoaderTest, RefusesBadObstacleValues) {
    // The rows mix wrong JSON types, missing members, values out of range and broken references.
    // For example, holePutUp 3 is refused because hole 3 of the good board has a lock and no
    // screw, and the ice outline (0, 0), (2, 2), (2, 0), (0, 2) crosses itself at (1, 1).
    const struct {
        std::string member, value, fault;
    } cases[] = {
        {"bombs", R"({"x": 0})", "bombs must be an array"},
        {"bombs", R"([{"bombType": 2}])", "bomb 0: bombType must be 0 (timer) or 1 (move)"},
        {"bombs", R"([{"maxTimeAlive": 0}])", "bomb 0: maxTimeAlive must be 1 to 3600"},
        {"bombs", R"([{"maxTimeAlive": 1e9}])", "maxTimeAlive must be 1 to 3600"},
        {"bombs", R"([{"explosionRadius": 0}])", "explosionRadius must be above 0"},
        {"bombs", R"([{"explosionForce": -1}])", "explosionForce must be 0 to 1000"},
        {"bombs", R"([{"x": "left"}])", "bombs[0].x must be a number"},
        {"bombs", "[{}, {}, {}, {}, {}, {}, {}, {}, {}]", "9 bombs, more than the 8"},
        {"iceAreas", R"([{"points": [[0, 0], [1, 0]]}])", "ice area 0: outline has 2 points"},
        {"iceAreas", R"([{}])", "iceAreas[0].points is missing"},
        {"iceAreas", R"([{"points": [[0, 0], [2, 2], [2, 0], [0, 2]]}])", "ice area 0: outline edges"},
        {"arenaLocks", R"([{"area": [[-1, -1], [1, -1], [0, 1]], "NumberKey": 0}])", "NumberKey must be 1 to 12"},
        {"arenaLocks", R"([{"area": [[-1, -1], [1, -1], [0, 1]], "NumberKey": 3, "lockSprites": ["a", "b"]}])",
         "2 padlock pictures for 3 keys"},
        {"arenaLocks", R"([{"area": [[-1, -1], [1, -1], [0, 1]], "NumberKey": 1, "lockSprites": ["../x"]}])",
         "is not a picture name"},
        {"arenaLocks", R"([{"NumberKey": 1}])", "arenaLocks[0].area is missing"},
        {"arenaLocks", R"([{"area": [[-1, -1], [1, -1], [0, 1]], "triggerSize": [0, 1]}])",
         "triggerSize must be above 0"},
        {"tutorial", R"({"kind": "dance"})", "tutorial: kind must be"},
        {"tutorial", R"({"kind": "bomb", "holePutUp": 3})", "holePutUp names no hole with a screw (3)"},
        {"tutorial", R"([])", "tutorial must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member + " " + c.value);
        auto result = BoardLoader::Parse(GoodWith(c.member, c.value), "bad.json");
        EXPECT_FALSE(result.board.has_value());
        EXPECT_NE(result.error.find("bad.json: " + std::string()), std::string::npos);
        EXPECT_NE(result.error.find(c.fault), std::string::npos) << result.error;
    }
}
