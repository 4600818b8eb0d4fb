/*
 * Checks the stored text of a save record in both directions: ToStoredText turns a Data into
 * compact JSON, and FromStoredText reads such text over a Data and lists the members it could not
 * read. The tests build a Data in memory, change some members and compare either the raw text or
 * its parsed form. Most load cases start from a valid stored record with one member edited, so a
 * difference comes from that edit alone. Defaults that depend on time come from the fixture's
 * clock when the Data is constructed, so the clock has to be set first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "DeclaredOrder.h"
#include "FoundationFixture.h"
#include "engine/json/JsonRecord.h"
#include "foundation/DataManager.h"

namespace {

using Data = DataManager::Data;
using Json = nlohmann::ordered_json;

class SaveRecordTest : public FoundationTest {
protected:
    // Goes through the text instead of to_json, so callers see what would really be written. The
    // ordered JSON type keeps the members in text order, where the plain one would sort them by
    // key and hide a wrong order.
    static Json Stored(const Data& data) { return Json::parse(DataManager::ToStoredText(data)); }
    static std::vector<std::string> MemberNames(const Json& j) {
        std::vector<std::string> names;
        for (const auto& [key, value] : j.items()) names.push_back(key);
        return names;
    }
    // A loaded record's stored text with one member changed (null removes it).
    static std::string FreshTextWith(const std::string& member, const Json& value) {
        Data loaded;
        // A default Data has isNew true. Storing false here lets the case that removes isNew tell
        // the default from a stored value.
        loaded.isNew = false;
        Json j = Stored(loaded);
        // Null is the signal to remove, so this helper cannot store a JSON null. A member name the
        // record lacks is appended at the end.
        if (value.is_null())
            j.erase(member);
        else
            j[member] = value;
        return j.dump();
    }
};

TEST_F(SaveRecordTest, AFreshRecordStoresEveryDeclaredMemberInDeclaredOrderWithoutWhiteSpace) {
    const std::string text = DataManager::ToStoredText(Data());
    const Json j = Json::parse(text);
    EXPECT_EQ(MemberNames(j), DECLARED_ORDER);
    EXPECT_EQ(text, j.dump());  // compact: nothing but the members
    EXPECT_FALSE(j.contains("firstOpenTime"));
    EXPECT_FALSE(j.contains("allLevelPools"));
}

TEST_F(SaveRecordTest, AFreshRecordHoldsTheDesignDefaults) {
    // Must come before any Data is constructed, because the time members take their defaults from
    // the clock at that moment.
    clock->SetLocal(2024, 5, 10, 12, 30, 0);
    const Json j = Stored(Data());
    // Days are counted from 1 March 2023: 366 to 1 March 2024, across the leap day, plus 70 to 10
    // May gives 436. The break start is then 436 * 1440 + 750 = 628590 minutes.
    const int today = (engine::DaysFromCivil(2024, 5, 10) - engine::DaysFromCivil(2023, 3, 1));
    struct Case {
        const char* member;
        Json expected;
    };
    const Case cases[] = {
        {"isNew", true},
        {"timeInstall", today},
        {"timeLastOpen", today},
        {"daysPlayed", 1},
        {"totalSession", 0},
        {"timeStartBreak", today * 1440 + 12 * 60 + 30},
        {"isMusicOn", true},
        {"isSoundOn", true},
        {"isVibrate", true},
        {"isFirstClickFacebook", true},
        {"screwSkinUnlockStatus", Json::array({true})},
        {"baseplateUnlockStatus", Json::array({true})},
        {"screwUnlockStatus", Json::array({true})},
        {"backgroundSkinUnlockStatus", Json::array({true})},
        {"countryCode", ""},
        {"userRank", -1},
        {"userID", "Player"},
        {"countryRecordsWinCount", Json::array()},
        {"isFirstStart", true},
        {"isFirstSpin", true},
        {"currentVersionLevelCount", 130},
        {"isFirstSkipAds", true},
        {"rewardSkipAdsCountTarget", 3},
        {"canShowTutBomb", true},
        {"canShowTutBombArrow", true},
        {"allDailyChallengeStatus", Json::array()},
        {"skipAdsEndTime", 0},
        {"totalRevenue", 0},
        {"listVipInfo", Json::parse(R"([
            {"viptype":3,"timeLong":3,"timeSub":0,"timeEnd":0,"remainDay":0,"dayClaimed":0,
             "reward":[{"rewardType":1,"quantity":3}]},
            {"viptype":1,"timeLong":7,"timeSub":0,"timeEnd":0,"remainDay":0,"dayClaimed":0,
             "reward":[{"rewardType":1,"quantity":3}]},
            {"viptype":2,"timeLong":30,"timeSub":0,"timeEnd":0,"remainDay":0,"dayClaimed":0,
             "reward":[{"rewardType":1,"quantity":3}]}])")},
    };
    // Whole and floating numbers of equal value compare equal here, so a plain 0 also matches a
    // stored 0.0. Ordered objects compare member by member in order, which pins the member order
    // inside listVipInfo as well.
    for (const auto& c : cases) EXPECT_EQ(j.at(c.member), c.expected) << c.member;
    // In memory the list is absent, while the stored text above shows an empty array; the two
    // states must not be confused.
    EXPECT_FALSE(Data().countryRecordsWinCount.has_value());
}

TEST_F(SaveRecordTest, ARecordMadeOnTheEpochDayCountsMinutesSinceMidnight) {
    // On the epoch day the day part is 0, so only 13 * 60 + 45 = 825 minutes remain. The 20
    // seconds are dropped, not rounded.
    clock->SetLocal(2023, 3, 1, 13, 45, 20);
    const Data data;
    EXPECT_EQ(data.timeInstall, 0);
    EXPECT_EQ(data.timeLastOpen, 0);
    EXPECT_EQ(data.timeStartBreak, 13 * 60 + 45);
}

TEST_F(SaveRecordTest, APopulatedRecordReadsBackUnchanged) {
    Data data;
    data.level = 41;
    data.ticket = -3;
    data.countryCode = "VN";
    // Quotes need escaping in JSON and the last character takes two UTF-8 bytes, so the name shows
    // both surviving the round trip.
    data.userID = "Player \"quoted\" \xC3\xA9";
    data.screwSkinUnlockStatus = {true, false, true};
    // Has more digits than a float can hold, so a pass through float anywhere would change it.
    data.skipAdsEndTime = 45432.123456789012;
    data.totalRevenue = 0.1f;
    data.countryRecordsWinCount = std::vector<CountryRecord>{{"US", 3}, {"BR", 2}};
    PlayerRecord rival("RacePlayer_0", 40);
    rival.playerCountryCode = "DE";
    rival.anim.screwId = 7;
    rival.anim.balloonColor = engine::Color(1, 0, 0.2f, 1);
    data.playerRaces = {rival};
    data.newUpdateLevels = {3, 9};
    data.listVipInfo[1].timeSub = 19800;
    const std::string text = DataManager::ToStoredText(data);

    Data read;
    std::vector<std::string> badFields;
    ASSERT_TRUE(DataManager::FromStoredText(text, read, &badFields));
    EXPECT_TRUE(badFields.empty());
    // Comparing texts covers every stored member at once. The checks after it look at the values
    // in memory, where lost precision would show even if both texts agreed.
    EXPECT_EQ(DataManager::ToStoredText(read), text);
    EXPECT_EQ(read.skipAdsEndTime, data.skipAdsEndTime);
    EXPECT_EQ(read.totalRevenue, 0.1f);
    EXPECT_EQ(read.playerRaces, data.playerRaces);
    EXPECT_EQ(read.countryRecordsWinCount, data.countryRecordsWinCount);
}

// The stored text is written directly; it must be exactly what a dump of the record's document gives.
TEST_F(SaveRecordTest, TheDirectTextIsTheDocumentsDump) {
    Data data;
    data.userID = "tab\there \"quote\" back\\slash \x01 caf\xC3\xA9 bad\xFF end";
    data.countryCode = "";
    // The smallest int has no positive counterpart in int, so a writer that negates before
    // printing digits would overflow.
    data.ticket = std::numeric_limits<int>::min();
    // A whole double keeps its fraction in a dump, as 100.0, and the direct writer has to match
    // that.
    data.skipAdsEndTime = 100.0;
    data.skipAdsOfferEndTime = 1e300;
    data.skipAdsNextOfferTime = -0.000123456789;
    data.totalRevenue = 3.4028235e38f;
    data.countryRecordsScore = {{"US", 1}, {"", -2}};
    PlayerRecord rival("RacePlayer_\n", 3);
    rival.anim.balloonColor = engine::Color(0.5f, 0.25f, 1, 0.75f);
    data.playerTours = {rival, rival};
    data.allDailyChallengeStatus = {true, false};
    Json document;
    to_json(document, data);
    // Minus one means no line breaks or indentation, and false keeps non-ASCII characters
    // unescaped. With the default strict handler the 0xFF byte would make dump throw; replace
    // writes the Unicode replacement character instead.
    EXPECT_EQ(DataManager::ToStoredText(data), document.dump(-1, ' ', false, Json::error_handler_t::replace));
}

TEST_F(SaveRecordTest, NumbersUseAPointWhateverTheLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    Data data;
    data.skipAdsEndTime = 45000.5;
    data.totalRevenue = 1234.5f;
    const std::string text = DataManager::ToStoredText(data);
    Data read;
    const bool ok = DataManager::FromStoredText(text, read);
    // The global locale is put back before any check, since a failed ASSERT returns at once and
    // would leave later tests running with it.
    std::locale::global(previous);
    EXPECT_NE(text.find("\"skipAdsEndTime\":45000.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"totalRevenue\":1234.5"), std::string::npos);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read.skipAdsEndTime, 45000.5);
}

// One row of the load table. badFields is compared as a vector, so the order of the names counts,
// and check receives the record after loading over a default Data.
struct LoadCase {
    const char* name;
    std::string text;
    std::vector<std::string> badFields;
    std::function<void(const Data&)> check;
};

TEST_F(SaveRecordTest, LoadCases) {
    const LoadCase cases[] = {
        {"a missing member keeps its default", FreshTextWith("isFirstSkipAds", nullptr), {},
         [](const Data& d) { EXPECT_TRUE(d.isFirstSkipAds); }},
        {"a missing count keeps its default", FreshTextWith("currentVersionLevelCount", nullptr), {},
         [](const Data& d) { EXPECT_EQ(d.currentVersionLevelCount, 130); }},
        {"a missing isNew reads as a new record", FreshTextWith("isNew", nullptr), {},
         [](const Data& d) { EXPECT_TRUE(d.isNew); }},
        {"an unknown member is ignored", FreshTextWith("somethingNewer", Json::array({1, 2})), {},
         [](const Data& d) { EXPECT_EQ(d.userID, "Player"); }},
        {"members that are never stored are ignored", FreshTextWith("allLevelPools", Json::parse("[[1,2]]")), {},
         [](const Data& d) { EXPECT_TRUE(d.allLevelPools.empty()); }},
        {"a stored open time is ignored", FreshTextWith("firstOpenTime", "2020-01-01T00:00:00"), {},
         [](const Data& d) { EXPECT_FALSE(d.isNew); }},
        {"a wrongly typed member keeps its default and the rest loads",
         [] {
             Json j = Json::parse(DataManager::ToStoredText(Data()));
             j["ticket"] = "lots";
             j["level"] = 7;
             // The 3 is not a bool. A bad entry in this list is reported under the plain member
             // name, while a bad member of a listVipInfo element is reported with its index, as
             // listVipInfo[1].timeLong.
             j["screwSkinUnlockStatus"] = Json::array({true, 3});
             return j.dump();
         }(),
         {"screwSkinUnlockStatus", "ticket"},
         [](const Data& d) {
             EXPECT_EQ(d.ticket, 0);
             EXPECT_EQ(d.level, 7);
             EXPECT_EQ(d.screwSkinUnlockStatus, std::vector<bool>{true});
         }},
        {"a wrongly typed member inside a stored list element keeps the element's default",
         [] {
             Json j = Json::parse(DataManager::ToStoredText(Data()));
             // The default list holds 7 here. The expected result is 0, so the default list's
             // element does not shine through, and timeSub beside it must still load.
             j["listVipInfo"][1]["timeLong"] = "seven";
             j["listVipInfo"][1]["timeSub"] = 19000;
             return j.dump();
         }(),
         {"listVipInfo[1].timeLong"},
         [](const Data& d) {
             ASSERT_EQ(d.listVipInfo.size(), 3u);
             EXPECT_EQ(d.listVipInfo[1].timeLong, 0);  // the element is read over a new one
             EXPECT_EQ(d.listVipInfo[2].timeLong, 30);
             EXPECT_EQ(d.listVipInfo[1].timeSub, 19000);
         }},
        {"a stored list replaces the default whole", FreshTextWith("listVipInfo", Json::array()), {},
         [](const Data& d) { EXPECT_TRUE(d.listVipInfo.empty()); }},
        {"a whole number written with a point is that number", FreshTextWith("level", 12.0), {},
         [](const Data& d) { EXPECT_EQ(d.level, 12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data read;
        std::vector<std::string> badFields;
        // Unreadable members do not fail the load: it still returns true and only names them in
        // badFields.
        ASSERT_TRUE(DataManager::FromStoredText(c.text, read, &badFields));
        EXPECT_EQ(badFields, c.badFields);
        c.check(read);
    }
}

TEST_F(SaveRecordTest, TextThatIsNoRecordFailsAndLeavesTheTargetAlone) {
    // The first three are not valid JSON. The last three are, but their top level is an array, a
    // number or null instead of an object, and that is refused too.
    for (const char* text : {"", "{\"level\":", "garbage", "[1,2]", "42", "null"}) {
        SCOPED_TRACE(text);
        Data read;
        // A marker, so that a failed load that had already written to the target or reset it would
        // be noticed.
        read.level = 99;
        EXPECT_FALSE(DataManager::FromStoredText(text, read));
        EXPECT_EQ(read.level, 99);
    }
}

}  // namespace
