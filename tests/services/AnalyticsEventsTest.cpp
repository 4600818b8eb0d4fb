/*
 * Calls the backend's event methods and compares what reaches the recorded analytics, names,
 * parameters and their order included, with literal expectations. The same calls also move
 * counters in the save record, so later tests read both sides and show which counters depend on an
 * event being sent. Build flavour, level and a scripted service failure are the conditions varied.
 * SetUp clears the recording last, so events from startup are not counted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ServicesFixture.h"

namespace {

class AnalyticsEventsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseRemote(Shipped());
        PlaceReady();
        analytics->Clear();
    }
    // The comparison is positional. The size is asserted first because the loop indexes the
    // recorded events by the expected count, and a missing event would otherwise be read past the
    // end.
    void ExpectEvents(const std::vector<ExpectedEvent>& expected) {
        ASSERT_EQ(analytics->events.size(), expected.size()) << testing::PrintToString(analytics->EventNames());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(analytics->events[i].name, expected[i].name);
            EXPECT_EQ(analytics->events[i].parameters, expected[i].parameters);
        }
    }
};

TEST_F(AnalyticsEventsTest, LevelFlowEventsCarryTheirParametersInOrder) {
    // Events whose calls take no day read it from here, which is where the "3" in
    // level_complete_big and masterpass comes from.
    Save().countDayPlayed = 3;
    struct Case {
        const char* name;
        std::function<void(BackendManager&)> call;
        std::vector<ExpectedEvent> expected;
    };
    const std::vector<Case> cases = {
        {"start, first board",
         [](BackendManager& b) {
             // Here the day is an argument, passed through as text, and does not depend on the
             // save record.
             b.level_start("4", "1", "3");
             b.level_start_bigLevel("4", "1", "3");
         },
         {{"level_start", {T("level", "4"), T("stage", "1"), T("day", "3")}},
          {"level_start_big", {T("level", "4"), T("stage", "1"), T("day", "3")}}}},
        {"win of the second board",
         [](BackendManager& b) {
             // The stage argument becomes part of a parameter name: "2" gives duration_stage_2.
             // The plain event carries no day, while the big one appends it.
             b.level_complete("4", "2", 75);
             b.level_complete_bigLevel("4", "2", 75);
             // The total of 115 is passed in by the caller, as are the two stage durations of 40
             // and 75 that add up to it.
             b.checkpoint_end("4", 40, 75, 1, 2, 30, 50, 115, 3);
         },
         {{"level_complete", {T("level", "4"), T("stage", "2"), I("duration_stage_2", 75)}},
          {"level_complete_big", {T("level", "4"), T("stage", "2"), I("duration_stage_2", 75), T("day", "3")}},
          {"checkpoint_end",
           {T("level", "4"), I("duration_stage_1", 40), I("duration_stage_2", 75), I("retry_stage_1", 1),
            I("retry_stage_2", 2), I("click_time_stage_1", 30), I("click_time_stage_2", 50), I("total_duration", 115),
            I("retry_level", 3)}}}},
        {"fail on time",
         [](BackendManager& b) { b.level_fail("4", "2", 61, 1, 17, 3, "lose_time"); },
         {{"level_fail",
           {T("level", "4"), T("stage", "2"), I("duration", 61), I("retry_stage", 1), I("click_time", 17),
            I("object_left", 3), T("lose_type", "lose_time")}}}},
        {"spends and earns",
         [](BackendManager& b) {
             // The flag selects the stage text: true is sent as "2" and false as "1". The same
             // rule holds for the two calls below it.
             b.booster_spend("hint", "4", true);
             b.ticket_spend_x2("hint_ingame", "4", false);
             b.golden_screw_spend("lose_time", "4", true, 20);
             b.ticket_earn("daily_reward", 5);
         },
         {{"booster_spend", {T("booster", "hint"), T("level", "4"), T("stage", "2")}},
          {"ticket_spend_x2", {T("place", "hint_ingame"), T("level", "4"), T("stage", "1")}},
          {"golden_screw_spend", {T("place", "lose_time"), T("level", "4"), T("stage", "2"), I("value", 20)}},
          {"ticket_earn", {T("place", "daily_reward"), I("value", 5)}}}},
        {"events with no sending", [](BackendManager& b) {
             // These methods can be called but must leave the recording empty; an event from any
             // one of them fails the size check.
             b.checkpoint_start("4", "1");
             b.checkpoint_pre_level();
             b.level_stage("4", "1", "x");
             b.button_press("open_popup_skin");
             b.ads_reward_offer("hint");
             b.fb_button_press("a", "b");
         },
         {}},
        {"meta-game",
         [](BackendManager& b) {
             // The flag goes out as the integer 1, not as text. The threshold below is a float
             // widened to double, so its expectation is cast from 0.05f.
             b.fb_finishTournament(2, true);
             b.fb_masterpass("3", 10, "TICKET", "free", "4", "1");
             b.fb_thres(0.05f);
         },
         {{"claimTournament", {I("stage", 2), I("isWin", 1)}},
          {"masterpass",
           {T("name", "3"), I("value", 10), T("cash", "TICKET"), T("type", "free"), T("level", "4"), T("season", "1"),
            T("day", "3")}},
          {"thresValues", {platform::ServiceParam::Number("value", static_cast<double>(0.05f))}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since ExpectEvents compares the whole recording and not just the
        // newest events.
        analytics->Clear();
        c.call(*backend);
        ExpectEvents(c.expected);
    }
}

// The counters are passed in one order and sent in another; each goes out under its own name.
TEST_F(AnalyticsEventsTest, TheSumEventSendsEachCounterUnderItsOwnName) {
    // Every argument has its own value, so two swapped counters cannot go unnoticed. The fifth and
    // sixth are undo and hint, but the event sends hint first: hintCount 6, then undoCount 5. The
    // first argument goes into the event name, "10" giving sum10Level.
    backend->sum_level("10", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    ExpectEvents({{"sum10Level",
                   {I("failCount", 1), I("startCount", 2), I("holeCount", 3), I("unscrewCount", 4), I("hintCount", 6),
                    I("undoCount", 5), I("replayCount", 7), I("adsCount", 8), I("dailyChallengeCount", 9),
                    I("tournamentCount", 10), I("raceCount", 11), I("sessionCount", 12), I("day", 13),
                    I("hammerCount", 14), I("startingBombCount", 15), I("startingTimeCount", 16),
                    I("reviveBombCount", 17)}}});

    auto& d = Save();
    // The record gets the same numbers as the direct call above, so both routes must produce the
    // same parameter list. A field read into the wrong counter shows up as a wrong number under
    // that name.
    d.fbSumFailCount = 1, d.fbSumStartCount = 2, d.fbSumBoosterHoleCount = 3, d.fbSumBoosterUnscrewCount = 4;
    d.fbSumBoosterUndoCount = 5, d.fbSumBoosterHintCount = 6, d.fbSumBoosterReplayCount = 7, d.fbSumAdsCount = 8;
    d.fbSumDailyChallengeCount = 9, d.fbSumTournamentCount = 10, d.fbSumRaceCount = 11, d.totalSession = 12;
    d.daysPlayed = 13, d.fbSumBoosterHammer = 14, d.fbSumBoosterStartingBomb = 15, d.fbSumBoosterStartingTime = 16;
    d.fbSumBoosterReviveBomb = 17;
    d.countDayPlayed = 99;  // the sum event's day is daysPlayed
    analytics->Clear();
    backend->sum_level("25", BackendManager::SumLevelCounts::FromSaveRecord());
    // Asserted before indexing, because reading events[0] of an empty recording would be
    // undefined.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "sum25Level");
    const char* names[] = {"failCount",    "startCount",     "holeCount",         "unscrewCount",     "hintCount",
                           "undoCount",    "replayCount",    "adsCount",          "dailyChallengeCount",
                           "tournamentCount", "raceCount",   "sessionCount",      "day",              "hammerCount",
                           "startingBombCount", "startingTimeCount", "reviveBombCount"};
    // Listed in sending order, so 6 stands before 5 to match hintCount and undoCount in the names
    // above.
    const int values[] = {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    platform::ServiceParams expected;
    for (int i = 0; i < 17; ++i) expected.push_back(I(names[i], values[i]));
    EXPECT_EQ(analytics->events[0].parameters, expected);
}

// Both sending rules through the build-flavour setting: development builds send no analytics event,
// yet the counters of a failed level and a spent booster still move; a rewarded ad's only with the event.
TEST_F(AnalyticsEventsTest, DevelopmentBuildsSendNoEventButStillMoveTheUnconditionalCounters) {
    struct Case {
        const char* flavour;
        std::size_t events;
        int adsCount;
        int rewardProperty;
        int interProperty;
    };
    // The release row expects five events, one for each call below. Its adsCount is 1 although a
    // rewarded and an interstitial ad are both reported, since the interstitial moves only its own
    // user property.
    for (const Case& c : {Case{BuildFlavour::DEVELOPMENT, 0, 0, 0, 0}, Case{BuildFlavour::RELEASE, 5, 1, 1, 1}}) {
        SCOPED_TRACE(c.flavour);
        UseFlavour(c.flavour);
        analytics->Clear();
        // A fresh record for each flavour keeps the first pass from adding to the counts of the
        // second. Level 4 is low enough for the aggregate counters to move.
        Save() = DataManager::Data{};
        Save().level = 4;
        backend->level_fail("5", "1", 30, 0, 12, 4, "lose_time");
        backend->booster_spend("hammer", "5", false);
        backend->ads_reward_complete("hint");
        backend->ads_inter_show("inter_win");
        backend->daily_challenge_start("2026121");
        EXPECT_EQ(analytics->events.size(), c.events);
        // These four counters have one expected value for both flavours, so they must not sit
        // behind the check that holds back the event.
        EXPECT_EQ(Save().fbSumFailCount, 1);
        EXPECT_EQ(Save().loseCountUserProperty, 1);
        EXPECT_EQ(Save().boosterCountUserProperty, 1);
        EXPECT_EQ(Save().fbSumDailyChallengeCount, 1);
        EXPECT_EQ(Save().fbSumAdsCount, c.adsCount);
        EXPECT_EQ(Save().rewardAdsCountUserProperty, c.rewardProperty);
        EXPECT_EQ(Save().interAdsCountUserProperty, c.interProperty);
    }
}

TEST_F(AnalyticsEventsTest, AggregateCountersStopAfterLevel25ButEventCountersGoOn) {
    // The stored level is one below the level number, so 24 is the last value that counts. At 25
    // the fail and ad sums stay at 0, while the daily challenge, race and tournament sums still
    // reach 1.
    for (int level : {24, 25}) {  // level numbers 25 and 26
        SCOPED_TRACE(level);
        Save() = DataManager::Data{};
        Save().level = level;
        backend->level_fail("x", "1", 1, 0, 0, 0, "retry");
        backend->ads_reward_complete("hint");
        backend->daily_challenge_start("d");
        backend->fb_raceStart();
        backend->fb_tournamentStart(1);
        EXPECT_EQ(Save().fbSumFailCount, level == 24 ? 1 : 0);
        EXPECT_EQ(Save().fbSumAdsCount, level == 24 ? 1 : 0);
        EXPECT_EQ(Save().fbSumDailyChallengeCount, 1);
        EXPECT_EQ(Save().fbSumRaceCount, 1);
        EXPECT_EQ(Save().fbSumTournamentCount, 1);
        EXPECT_EQ(Save().loseCountUserProperty, 1);
    }
}

TEST_F(AnalyticsEventsTest, AFailingServiceIsLoggedAndTheGameGoesOn) {
    // The scripted failure hits one event only. The first spend is logged and not recorded, yet
    // its counter moves; the second is recorded, which leaves exactly one booster_spend at the
    // end.
    analytics->ScriptFailure("queue full");
    LogCapture log;
    backend->booster_spend("undo", "2", false);
    EXPECT_EQ(log.Count("Analytics Error: booster_spend: queue full"), 1);
    EXPECT_EQ(Save().boosterCountUserProperty, 1);
    backend->booster_spend("undo", "2", false);
    EXPECT_EQ(analytics->Events("booster_spend").size(), 1u);
}

}  // namespace
