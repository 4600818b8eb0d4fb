/*
 * Drives the managers from placement through their first frames and checks what the start leaves
 * behind. A test usually writes a record with StoreRecord, creates the managers with PlaceCore,
 * changes their fields if needed and then steps frames; the start does its work in the first of
 * these. Tests that start several times destroy all three managers and step one more frame, so the
 * next round begins without the old ones. Stored preferences, settings, clocks and the
 * notification recorder carry over between rounds of one test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "engine/core/Random.h"
#include "foundation/GameConst.h"
#include "support/TestHttpServer.h"

namespace {

using StartupTest = GameManagerTest;

// The record a previous run left, written before the managers start.
void StoreRecord(const std::function<void(DataManager::Data&)>& edit) {
    DataManager::Data record;
    // Marks the record as one from an earlier run; set before the edit, so a test can still
    // override it.
    record.isNew = false;
    edit(record);
    // Writes to the key the data manager loads from, replacing the record of an earlier round.
    engine::PlayerPrefs::SetString(DataManager::DATA_SAVED, DataManager::ToStoredText(record));
}

TEST_F(StartupTest, TheStartLoadsTheRecordTurnsUnlimitedTicketsIntoTicketsAndSetsUp) {
    struct Case {
        int ticket;
        int expected;
    };
    // Unlimited tickets are exchanged for 300. A negative balance counts as 0 first, so -5 gives
    // 300 and not 295. The last case would overflow an int and stops at INT_MAX instead.
    for (const Case c : {Case{-5, 300}, Case{20, 320}, Case{INT_MAX - 100, INT_MAX}}) {
        SCOPED_TRACE(c.ticket);
        StoreRecord([&](DataManager::Data& d) {
            d.ticketInfinity = true;
            d.ticket = c.ticket;
            d.rewardShareCount = 4;
        });
        PlaceCore();
        Frames(1);
        EXPECT_TRUE(data->isLoaded);
        EXPECT_FALSE(data->dataSaved.ticketInfinity);
        EXPECT_EQ(data->dataSaved.ticket, c.expected);
        EXPECT_EQ(data->dataSaved.rewardShareCount, 0);
        EXPECT_EQ(data->dataSaved.allDailyChallengeStatus.size(), 42u);  // set up after the load
        EXPECT_EQ(engine::Application::targetFrameRate, 60);
        EXPECT_TRUE(manager->countryData.empty());
        engine::Destroy(data->gameObject());
        engine::Destroy(config->gameObject());
        engine::Destroy(manager->gameObject());
        // Destruction takes effect at the end of a frame, so this one clears the old managers
        // before the next PlaceCore.
        Frames(1);
    }
}

TEST_F(StartupTest, RemindersAreScheduledOnceAndReplacedAtTheNextStart) {
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        PlaceCore();
        // Set between placement and the first frame, because the start reads these values when it
        // schedules.
        config->messNoti = {"one", "two", "three"};
        config->delayTimeNoti = 60;
        Frames(1);
        // The recorder outlives the managers, so its call counts grow with each start. The list
        // still holds 4 entries, not 8, because the second start cancels the first one's
        // reminders.
        EXPECT_EQ(notifications->cancelAllCalls, start);
        EXPECT_EQ(notifications->initializations, start);
        ASSERT_EQ(notifications->scheduled.size(), 4u);
        const auto& daily = notifications->scheduled[0];
        EXPECT_EQ(daily.title, "Daily reward is available");
        EXPECT_EQ(daily.text, "We miss you! Come to get your daily reward and enjoy the game!!!");
        EXPECT_DOUBLE_EQ(daily.delaySeconds, 24 * 3600.0);
        // With a delay of 60 minutes, message i comes after 60 * (i + 2) minutes, so the first is
        // due at 120 minutes, or 7200 seconds.
        const double minutes[] = {120, 180, 240};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(notifications->scheduled[i + 1].title, "Plankora Puzzle");
            EXPECT_EQ(notifications->scheduled[i + 1].text, config->messNoti[i]);
            EXPECT_DOUBLE_EQ(notifications->scheduled[i + 1].delaySeconds, minutes[i] * 60);
        }
        engine::Destroy(data->gameObject());
        engine::Destroy(config->gameObject());
        engine::Destroy(manager->gameObject());
        Frames(1);
    }
}

// A VIP pass that runs by the network date but not by the device date: the VIP check after the
// network time tells which clock the start ended with.
TEST_F(StartupTest, TheVipCheckRunsOnceTheNetworkTimeHasBeenReadOrHasFailed) {
    struct Case {
        const char* name;
        bool serveDate;
        bool serveJson;
        bool expectedVip;
    };
    const Case cases[] = {
        {"date header", true, false, true},
        {"world time after a failing web server", false, true, true},
        {"both failing: device clock", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing the case by reference is fine here, since the server is destroyed at the end
        // of the round and the array outlives it.
        TestHttpServer web([&c](const auto&) {
            TestHttpServer::Reply reply;
            if (c.serveDate) reply.headers = {{"Date", "Mon, 01 Jan 2024 00:00:00 GMT"}};
            else reply.status = 404;
            return reply;
        });
        TestHttpServer world([&c](const auto&) {
            TestHttpServer::Reply reply;
            if (c.serveJson) reply.body = R"({"datetime":"2024-01-01T00:00:00+00:00"})";
            else reply.status = 500;
            return reply;
        });
        UseHttpNetworkTime(web.Url("/"), world.Url("/"));
        // Midnight UTC is 02:00 on the device clock at UTC+2. The pass runs from the day before
        // this date to six days after it, so the device date of 10 May lies outside.
        const int networkDay = GameConst::DaysSince1970(engine::DateTime::FromParts(2024, 1, 1, 2, 0, 0));
        StoreRecord([&](DataManager::Data& d) {
            d.listVipInfo[1].timeSub = networkDay - 1;
            d.listVipInfo[1].timeEnd = networkDay + 6;
        });
        PlaceCore();
        manager->isOnTime = true;
        // Starts as the opposite of the expected result, so the wait below can end only after a
        // VIP check has really set it.
        manager->isVip = !c.expectedVip;
        Frames(1);
        // Also waits for a request at the web server, so a check made before the network was asked
        // cannot end the wait.
        ASSERT_TRUE(FramesUntil([&] { return !web.Requests().empty() && manager->isVip == c.expectedVip; }, 400));
        // The network time has a value just when one of the two sources answered, which are the
        // same cases in which the pass counts.
        EXPECT_EQ(manager->datetimeInternet.has_value(), c.expectedVip);
        engine::Destroy(data->gameObject());
        engine::Destroy(config->gameObject());
        engine::Destroy(manager->gameObject());
        Frames(1);
    }
}

// Each start seeds the run's randomness: from the clock, so two starts differ, unless the setting
// random_seed fixes it for tests and tools; the seed is logged either way.
TEST_F(StartupTest, EachStartSeedsRandomnessFromTheClockUnlessASeedIsSet) {
    auto start = [this](int64_t utcMs, double monotonicSeconds) {
        clock->SetUtcMs(utcMs);
        // Turns an absolute reading into a step: from 10 to 10.5 it advances by 0.5. The calls
        // below never pass a smaller value than the one before, so the clock does not run
        // backwards.
        monotonic->Advance(monotonicSeconds - monotonic->Seconds());
        PlaceCore();
        Frames(1);
        std::vector<int> draws;
        // Sixteen draws from about a thousand values make a chance match between two different
        // seeds negligible.
        for (int i = 0; i < 16; ++i) draws.push_back(engine::Random::Range(0, 1000));
        engine::Destroy(data->gameObject());
        engine::Destroy(config->gameObject());
        engine::Destroy(manager->gameObject());
        Frames(1);
        return draws;
    };
    LogCapture log(true);
    const auto first = start(1767225600000LL, 10);
    EXPECT_NE(start(1767225600001LL, 10), first) << "a millisecond later";
    EXPECT_NE(start(1767225600000LL, 10.5), first) << "the same wall time later in real time";
    EXPECT_GE(log.Count("Random: seed"), 3);

    // Above the largest signed int but within 32 unsigned bits, so a parser using int would fail
    // here.
    engine::Settings::Set(GameManager::SETTING_RANDOM_SEED, "4000000000");
    const auto fixed = start(1767225600000LL, 20);
    // Both clocks differ from the previous start, yet the draws are the same, so the setting alone
    // decides the seed.
    EXPECT_EQ(start(1767225999000LL, 30), fixed);
    EXPECT_GE(log.Count("Random: seed 4000000000"), 2);

    // A seed that is no whole 32-bit number is reported and the clock seeds the run.
    for (const char* bad : {"-1", "4294967296", "1.5", "\"42\"", "true"}) {
        SCOPED_TRACE(bad);
        // The values are negative, one above the 32-bit maximum, fractional, a string of digits
        // and a boolean. The string is refused although its digits would fit.
        engine::Settings::Set(GameManager::SETTING_RANDOM_SEED, bad);
        LogCapture warnings;
        EXPECT_NE(start(1767225600000LL + 7, 40), fixed);
        // The capture is new in each round, so this means exactly one warning per start.
        EXPECT_EQ(warnings.Count("random_seed"), 1);
    }
}

TEST_F(StartupTest, TimeAwayIsSettledOneSecondAfterTheStart) {
    PlaceCore();
    Frames(1);
    config->timeBreakPeriod = 30;
    // Set after the first frame, since the load in that frame would replace it.
    data->dataSaved.timeStartBreak = GameConst::MinuteNow() - 95;
    // These 50 frames and the first one make 0.85 seconds, just short of the settlement. The next
    // 20 bring it to about 1.18.
    Frames(50);
    EXPECT_EQ(manager->totalTimeBreak, 0);
    Frames(20);
    EXPECT_EQ(manager->totalTimeBreak, 95);
    // Settling moves the start of the break to now, so the same 95 minutes are not counted again.
    EXPECT_EQ(data->dataSaved.timeStartBreak, GameConst::MinuteNow());
}

TEST_F(StartupTest, AStartWithoutASaveRecordOwnerLogsAndGoesOnWithTheDeviceClock) {
    LogCapture log;
    config = Place<GameConfig>("GameConfig");
    manager = Place<GameManager>("GameManager");
    // About 1.17 seconds, enough to pass the one-second settlement without a record as well.
    Frames(70);
    EXPECT_GE(log.Count("Game Manager: no DataManager"), 1);
    EXPECT_EQ(manager->GetTimeLocal(), clock->Now());
    // Granting and flying rewards must also work with no record to add them to, and the flight has
    // to end within the following two seconds.
    manager->AddRewardList({{RewardType::TICKET, 3}}, "race");
    manager->AutoFly();
    Frames(120);
    EXPECT_FALSE(manager->IsFlying());
}

// Balances at the top of the int range stay there when a grant adds to them, and the counter shows it.
TEST_F(StartupTest, AGrantToABalanceAtTheTopOfTheIntRangeSaturates) {
    StoreRecord([](DataManager::Data& d) {
        d.ticket = INT_MAX;
        // One below the limit, so adding 5 would pass it by 4; the other two balances are already
        // at the limit.
        d.silverTicket = INT_MAX - 1;
        d.goldenScrew = INT_MAX;
    });
    PlaceCore();
    Frames(1);
    manager->AddRewardList({{RewardType::TICKET, 5}, {RewardType::SILVER_TICKET, 5}, {RewardType::GOLDEN_SCREW, 1}},
                           "race");
    const auto& d = data->dataSaved;
    EXPECT_EQ(d.ticket, INT_MAX);
    EXPECT_EQ(d.silverTicket, INT_MAX);
    EXPECT_EQ(d.goldenScrew, INT_MAX);
}

}  // namespace
