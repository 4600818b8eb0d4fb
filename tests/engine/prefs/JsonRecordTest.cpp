/*
 * Checks how records described by a field list are turned into JSON text and read back. Sample
 * structs with distinctive defaults are written with ToJsonText, read with FromJsonText and
 * compared field by field. Two kinds of failure are kept apart: a member of the wrong type keeps
 * its default, is logged and has its path added to an optional list while the read still succeeds,
 * whereas text that is malformed, nested too deeply or of the wrong top-level kind makes the read
 * return false. The Read helper serves the cases that must succeed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "PrefsTestSupport.h"

namespace {

// Values are stored as their numbers, not their names, so renumbering an entry would change the
// meaning of text already written.
enum class RewardType { NONE = 0, TICKET = 1, SILVER_TICKET = 2, TIME = 3, GOLDEN_SCREW = 4, GEM = 5 };

// The defaulted comparison lets EXPECT_EQ compare whole lists and maps of these records.
struct RewardUnit {
    RewardType rewardType = RewardType::NONE;
    int quantity = 0;
    bool operator==(const RewardUnit&) const = default;
};
// The list decides which fields are stored, and its order is the order of the members in the text.
JSON_RECORD(RewardUnit, rewardType, quantity)

struct VipInfo {
    int viptype = 0;
    int timeLong = 0;
    double timeEnd = 0;
    std::vector<RewardUnit> reward;
    bool operator==(const VipInfo&) const = default;
};
JSON_RECORD(VipInfo, viptype, timeLong, timeEnd, reward)

struct SaveRecord {
    // Many defaults here differ from zero or empty, so a test can tell a field that kept its
    // default from one that was merely cleared.
    bool isNew = true;
    int level = 0;
    std::string userID = "Player";
    float totalRevenue = 0;
    double stamp = 0;
    int currentVersionLevelCount = 130;
    std::vector<bool> unlock{true};
    std::vector<VipInfo> listVipInfo{{3, 3, 0, {{RewardType::TICKET, 3}}}, {1, 7, 0, {{RewardType::TICKET, 3}}}};
    std::vector<std::vector<int>> pools;
    std::map<std::string, RewardUnit> prizes;
    std::map<int, std::string> names;
    RewardType kind = RewardType::TICKET;
    int notStored = 7;  // left out of the list: neither written nor read
};
JSON_RECORD(SaveRecord, isNew, level, userID, totalRevenue, stamp, currentVersionLevelCount, unlock, listVipInfo, pools,
            prizes, names, kind)

struct Ordered {
    int zeta = 1;
    std::string alpha = "a";
    bool mid = true;
    RewardType type = RewardType::GOLDEN_SCREW;
    float half = 0.5f;
};
JSON_RECORD(Ordered, zeta, alpha, mid, type, half)

// Declared as a header would (no full JSON library needed there), defined out of line as one source would.
struct Declared {
    int a = 1;
    std::string b = "b";
};
JSON_RECORD_DECLARE(Declared)
JSON_RECORD_DEFINE(Declared, a, b)

SaveRecord Read(const std::string& text, std::vector<std::string>* bad = nullptr) {
    // A failed read is recorded without stopping the test, and the record is returned either way.
    // Members of the wrong type do not count as failure: their paths go to bad, if given, and the
    // read still returns true.
    SaveRecord record;
    EXPECT_TRUE(engine::FromJsonText(text, record, bad)) << text;
    return record;
}

TEST(JsonRecordTest, FieldsAreWrittenInDeclarationOrderWithoutWhiteSpace) {
    // Sorted keys would put alpha first, so zeta in front shows that the order of the field list
    // is kept.
    EXPECT_EQ(engine::ToJsonText(Ordered{}), R"({"zeta":1,"alpha":"a","mid":true,"type":4,"half":0.5})");
}

TEST(JsonRecordTest, IndentedTextReadsBack) {
    const std::string text = engine::ToJsonText(Ordered{}, 2);
    EXPECT_EQ(text, "{\n  \"zeta\": 1,\n  \"alpha\": \"a\",\n  \"mid\": true,\n  \"type\": 4,\n  \"half\": 0.5\n}");
    Ordered back;
    // Zeta is 1 by default as well, so it is changed first; otherwise the check below would pass
    // even if nothing were read.
    back.zeta = 0;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    EXPECT_EQ(back.zeta, 1);
}

TEST(JsonRecordTest, ARecordWithNestedListsAndMapsRoundTrips) {
    SaveRecord record;
    record.isNew = false;
    record.level = 41;
    // Quotes have to be escaped in the text and the non-ASCII letters must survive the round trip.
    record.userID = "Ünï \"quoted\"";
    // Widened to a double, this value would print as 0.10000000149011612; the text must hold the
    // short form 0.1 instead.
    record.totalRevenue = 0.1f;
    record.stamp = 45000.123456789012;
    record.unlock = {true, false, true};
    record.listVipInfo = {{2, 30, 45123.5, {{RewardType::GEM, 1}, {RewardType::TIME, 60}}}};
    record.pools = {{1, 2}, {}, {3}};
    record.prizes = {{"gold", {RewardType::GOLDEN_SCREW, 5}}, {"silver", {RewardType::SILVER_TICKET, 2}}};
    // JSON keys are strings, so integer keys are written in quotes and have to be parsed again on
    // reading.
    record.names = {{-3, "minus"}, {10, "ten"}};
    record.kind = RewardType::GEM;
    record.notStored = 99;

    const std::string text = engine::ToJsonText(record);
    EXPECT_NE(text.find(R"("kind":5)"), std::string::npos);
    EXPECT_NE(text.find(R"("totalRevenue":0.1,)"), std::string::npos);
    EXPECT_NE(text.find(R"("names":{"-3":"minus","10":"ten"})"), std::string::npos);
    EXPECT_EQ(text.find("notStored"), std::string::npos);

    std::vector<std::string> bad;
    SaveRecord back = Read(text, &bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_FALSE(back.isNew);
    EXPECT_EQ(back.level, 41);
    EXPECT_EQ(back.userID, record.userID);
    EXPECT_EQ(back.totalRevenue, 0.1f);
    EXPECT_EQ(back.stamp, 45000.123456789012);
    EXPECT_EQ(back.unlock, record.unlock);
    EXPECT_EQ(back.listVipInfo, record.listVipInfo);
    EXPECT_EQ(back.pools, record.pools);
    EXPECT_EQ(back.prizes, record.prizes);
    EXPECT_EQ(back.names, record.names);
    EXPECT_EQ(back.kind, RewardType::GEM);
    // The source record held 99. The field is not in the list, so the value read back is the
    // default of a fresh record.
    EXPECT_EQ(back.notStored, 7);
}

struct FloatCase {
    float value;
    const char* text;
};

class JsonRecordFloatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(JsonRecordFloatTest, IsWrittenAsItsShortestDecimalAndReadBackExactly) {
    Ordered record;
    record.half = GetParam().value;
    const std::string text = engine::ToJsonText(record);
    // The half field is last in Ordered, so its number is followed by the closing brace. Including
    // that brace in the search rejects a longer number that merely starts with the expected
    // digits.
    EXPECT_NE(text.find(std::string("\"half\":") + GetParam().text + "}"), std::string::npos) << text;
    Ordered back;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    EXPECT_EQ(back.half, GetParam().value);
}

// Whole values keep a decimal point, as in 3.0. The others cover exponents and the limits of the
// type, down to the smallest denormal, where the single digit of 1e-45 is enough to get the same
// float back.
INSTANTIATE_TEST_SUITE_P(Values, JsonRecordFloatTest,
                         testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{3.0f, "3.0"}, FloatCase{-2.75f, "-2.75"},
                                         FloatCase{16777216.0f, "16777216.0"}, FloatCase{1e-7f, "1e-07"},
                                         FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                                         FloatCase{-std::numeric_limits<float>::max(), "-3.4028235e+38"},
                                         FloatCase{std::numeric_limits<float>::min(), "1.1754944e-38"},
                                         FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"}));

TEST(JsonRecordTest, AbsentMembersKeepTheDefaults) {
    SaveRecord empty = Read("{}");
    EXPECT_TRUE(empty.isNew);
    EXPECT_EQ(empty.userID, "Player");
    EXPECT_EQ(empty.currentVersionLevelCount, 130);
    // An absent list keeps both default entries; it is not emptied.
    EXPECT_EQ(empty.listVipInfo, SaveRecord{}.listVipInfo);
    EXPECT_EQ(empty.unlock, std::vector<bool>{true});

    SaveRecord partial = Read(R"({"level":5,"listVipInfo":[{"timeLong":9}]})");
    EXPECT_EQ(partial.level, 5);
    EXPECT_TRUE(partial.isNew);
    ASSERT_EQ(partial.listVipInfo.size(), 1u);  // a stored list replaces the default list whole
    // The new element starts from the defaults of VipInfo, not from the first entry of the default
    // list, so viptype is 0 rather than 3.
    EXPECT_EQ(partial.listVipInfo[0], (VipInfo{0, 9, 0, {}}));
}

TEST(JsonRecordTest, UnknownMembersAreIgnored) {
    std::vector<std::string> bad;
    // The text also names notStored, a real member of the struct that is missing from the field
    // list, and it is treated like any other unknown name.
    SaveRecord record =
        Read(R"({"firstOpenTime":"2024-01-01","level":2,"allLevelPools":[[1]],"notStored":99,"extra":{"a":[1]}})", &bad);
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.notStored, 7);
    EXPECT_TRUE(bad.empty());
}

TEST(JsonRecordTest, WholeNumbersWrittenWithAPointReadAsIntegers) {
    // A number counts as whole by its value, not its spelling: 3.0 fits an int and 2.0 an enum,
    // while 1.5 is reported as a bad field further down.
    SaveRecord record = Read(R"({"level":3.0,"kind":2.0})");
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(record.kind, RewardType::SILVER_TICKET);
}

struct BadField {
    const char* member;      // one member of the wrong type, beside a good "stamp"
    const char* path;        // what is reported
};

class JsonRecordBadFieldTest : public testing::TestWithParam<BadField> {};

TEST_P(JsonRecordBadFieldTest, KeepsItsDefaultWhileTheOtherFieldsLoad) {
    // The good members stand on both sides of the bad one, as in
    // {"stamp":2.5,"level":"five","userID":"Zed"}, so reading has to carry on past the failure.
    const std::string text = std::string(R"({"stamp":2.5,)") + GetParam().member + R"(,"userID":"Zed"})";
    LogCapture log;
    std::vector<std::string> bad;
    SaveRecord record = Read(text, &bad);
    const SaveRecord defaults;

    EXPECT_EQ(bad, std::vector<std::string>{GetParam().path});
    // The log and the list must agree: one message for the field, even when the fault lies in an
    // element inside it.
    EXPECT_EQ(log.Count(std::string("JSON Record: field '") + GetParam().path + "'"), 1);
    EXPECT_EQ(record.stamp, 2.5);
    EXPECT_EQ(record.userID, "Zed");
    EXPECT_EQ(record.level, defaults.level);
    EXPECT_EQ(record.isNew, defaults.isNew);
    EXPECT_EQ(record.totalRevenue, defaults.totalRevenue);
    EXPECT_EQ(record.unlock, defaults.unlock);
    EXPECT_EQ(record.listVipInfo, defaults.listVipInfo);
    EXPECT_EQ(record.prizes, defaults.prizes);
    EXPECT_EQ(record.names, defaults.names);
    EXPECT_EQ(record.kind, defaults.kind);
}

// Numbers must fit their field: 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit
// int, and 1e300 is a valid double but too large for a float. Types are not converted, so 0 is no
// bool and "GEM" no enum value. One unusable element, such as "yes" among bools or 7 among
// records, rejects the whole list, which then keeps its default and is reported without an index.
INSTANTIATE_TEST_SUITE_P(Members, JsonRecordBadFieldTest,
                         testing::Values(BadField{R"("level":"five")", "level"},
                                         BadField{R"("level":1.5)", "level"},
                                         BadField{R"("level":1e20)", "level"},
                                         BadField{R"("level":4294967296)", "level"},
                                         BadField{R"("level":null)", "level"},
                                         BadField{R"("isNew":0)", "isNew"},
                                         BadField{R"("totalRevenue":"0.5")", "totalRevenue"},
                                         BadField{R"("totalRevenue":1e300)", "totalRevenue"},
                                         BadField{R"("unlock":[true,"yes"])", "unlock"},
                                         BadField{R"("unlock":true)", "unlock"},
                                         BadField{R"("listVipInfo":{"viptype":1})", "listVipInfo"},
                                         BadField{R"("listVipInfo":[{"viptype":1},7])", "listVipInfo"},
                                         BadField{R"("prizes":[1])", "prizes"},
                                         BadField{R"("names":{"x":"not a number key"})", "names"},
                                         BadField{R"("kind":"GEM")", "kind"}));

TEST(JsonRecordTest, ABadFieldInsideANestedRecordIsReportedByItsPath) {
    std::vector<std::string> bad;
    // Here each wrong value sits in a field of a nested record, so only that field falls back. The
    // surrounding element, list or map entry is kept, unlike a list holding an element that is no
    // record at all.
    SaveRecord record = Read(R"({"listVipInfo":[{"viptype":1,"timeLong":"x"},{"viptype":2,"reward":[{"quantity":{}}]}],
                                 "prizes":{"gold":{"rewardType":4,"quantity":"many"}}})",
                             &bad);
    EXPECT_EQ(bad, (std::vector<std::string>{"listVipInfo[0].timeLong", "listVipInfo[1].reward[0].quantity",
                                             "prizes.gold.quantity"}));
    ASSERT_EQ(record.listVipInfo.size(), 2u);
    EXPECT_EQ(record.listVipInfo[0], (VipInfo{1, 0, 0, {}}));
    // The reward entry survives with default values although its only member was bad.
    EXPECT_EQ(record.listVipInfo[1], (VipInfo{2, 0, 0, {{RewardType::NONE, 0}}}));
    EXPECT_EQ(record.prizes.at("gold"), (RewardUnit{RewardType::GOLDEN_SCREW, 0}));
}

TEST(JsonRecordTest, MalformedTextFailsAndLeavesDefaults) {
    // Some of these are valid JSON but not an object, which a record needs at the top level. The
    // last one starts with a complete object and fails because of what follows it.
    for (const char* text : {"", "{", R"({"level": })", "[1,2]", "42", "\"text\"", "null", "{\"level\":1} trailing"}) {
        LogCapture log;
        SaveRecord record;
        // Values other than the defaults go in first, since a failed read must reset the record,
        // not leave it as it was.
        record.level = 99;
        record.userID = "changed";
        EXPECT_FALSE(engine::FromJsonText(text, record)) << text;
        EXPECT_EQ(record.level, 0) << text;
        EXPECT_EQ(record.userID, "Player") << text;
        EXPECT_EQ(log.Count("JSON Error:"), 1) << text;
    }
}

// Text nested deeper than any record is refused before it is walked, however shallow the record's own
// fields would read it; as deep as a record may nest still reads.
TEST(JsonRecordTest, TextNestedDeeperThanAnyRecordNeedsFailsLikeMalformedText) {
    // Builds the given number of arrays inside one another, for example [[[]]] for 3.
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    for (std::size_t depth : {std::size_t(64), std::size_t(100000)}) {
        SCOPED_TRACE(depth);
        LogCapture log;
        SaveRecord record;
        // The enclosing object counts as a level too, so 64 arrays make 65 levels and are refused.
        // The level member comes earlier in the text and could be read, yet it must stay 0.
        EXPECT_FALSE(engine::FromJsonText("{\"level\": 3, \"pools\": " + nested(depth) + "}", record));
        EXPECT_EQ(record.level, 0);
        EXPECT_EQ(log.Count("nested deeper than 64 levels"), 1);
    }
    SaveRecord record;
    // With 63 arrays the total is exactly 64, the deepest that is accepted. The pools field cannot
    // hold such a value, but that is only a bad field, so the call succeeds and level is read.
    EXPECT_TRUE(engine::FromJsonText("{\"level\": 3, \"pools\": " + nested(63) + "}", record));
    EXPECT_EQ(record.level, 3);
}

// A downloaded or stored text nested far deeper than any record is refused before it is parsed:
// parsing it would copy the nested value recursively (an ordered object moving its members as it
// grows) until the stack overflows.
TEST(JsonRecordTest, TextNestedDeeperThanAnyRecordIsRefused) {
    const std::size_t depth = 1000000;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += "0" + std::string(depth, '}');
    // The depth is hidden under an int field, under a map and at the top level, so the refusal
    // cannot depend on what the record expects there. Each text must give a single error.
    for (const std::string& text : {"{\"level\": " + arrays + ", \"userID\": \"x\"}",
                                    "{\"prizes\": " + objects + ", \"level\": 3}", arrays}) {
        LogCapture log;
        SaveRecord record;
        EXPECT_FALSE(engine::FromJsonText(text, record));
        EXPECT_EQ(log.Count("JSON Error:"), 1);
    }
    // The nesting a record has still reads, brackets inside texts are not nesting.
    SaveRecord nested = Read(R"({"pools": [[1, 2], [3]], "userID": "[[[{{{", "listVipInfo": [{"reward": [{"quantity": 4}]}]})");
    EXPECT_EQ(nested.pools, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(nested.userID, "[[[{{{");
    // Reaching this number takes five levels: the record, its list, an entry, the reward list and
    // the unit.
    EXPECT_EQ(nested.listVipInfo.at(0).reward.at(0).quantity, 4);
}

TEST(JsonRecordTest, NonFiniteNumbersAreWrittenAsNullAndReadAsTheDefault) {
    LogCapture log;
    SaveRecord record;
    // JSON has no notation for infinity or NaN, so null stands in for both and each one is logged.
    record.totalRevenue = std::numeric_limits<float>::infinity();
    record.stamp = std::nan("");
    const std::string text = engine::ToJsonText(record);
    EXPECT_NE(text.find(R"("totalRevenue":null,"stamp":null)"), std::string::npos);
    EXPECT_EQ(log.Count("is not a finite number"), 2);

    std::vector<std::string> bad;
    SaveRecord back = Read(text, &bad);
    EXPECT_EQ(back.totalRevenue, 0.0f);
    EXPECT_EQ(back.stamp, 0.0);
    // Null is not accepted as a number, so both fields are reported as bad on the way back, even
    // though the writer itself produced the text.
    EXPECT_EQ(bad, (std::vector<std::string>{"totalRevenue", "stamp"}));
}

TEST(JsonRecordTest, InvalidUtf8InAStringDoesNotStopTheWrite) {
    SaveRecord record;
    record.userID = "bad \xff byte";
    // The byte 0xFF never occurs in valid UTF-8. It is replaced by U+FFFD, encoded as EF BF BD, so
    // the rest of the string is kept but this byte does not round trip.
    const std::string text = engine::ToJsonText(record);
    SaveRecord back = Read(text);
    EXPECT_EQ(back.userID, "bad \xEF\xBF\xBD byte");
}

TEST(JsonRecordTest, TopLevelListsAndOutOfLineRecordsWork) {
    // The top level may be a list as well as a record, and its elements use the out-of-line
    // definition above.
    std::vector<Declared> list{{2, "x"}, {3, "y"}};
    const std::string text = engine::ToJsonText(list);
    EXPECT_EQ(text, R"([{"a":2,"b":"x"},{"a":3,"b":"y"}])");
    std::vector<Declared> back;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].b, "y");

    std::map<std::string, RewardUnit> map;
    // A map needs an object. With no enclosing field to fall back on, the mismatch fails the whole
    // read instead of being reported as a bad field.
    EXPECT_FALSE(engine::FromJsonText("[]", map));
}

}  // namespace
