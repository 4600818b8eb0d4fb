/*
 * Checks how the game manager turns elapsed time into opponent steps and pass days, by moving a
 * test clock and reading back the saved data. The break tests write a race and a time stamp into
 * the save with StartRace, advance the clock, and then run the check directly or through a pause
 * and resume. The pass tests grant a pass, set the calendar day and compare the counts the manager
 * derives from it. Core objects must be placed and at least one frame run before the manager or
 * its data is used.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameManagerFixture.h"
#include "foundation/GameConst.h"

namespace {

// Started managers with a race whose four opponents always advance when they may (+1, rest, +1 ...),
// so an opponent's progress tells how many steps ran: ceil(steps / 2).
class BreakTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        PlaceCore();
        Frames(70);  // start, and the check one second later
        // At 100 the opponents take each step they are allowed, which makes the progress an exact
        // number instead of a random one.
        config->percentFakeData = 100;
        config->timeBreakPeriod = 30;
    }
    // Stamp and race start are the same minute, so the argument is also the race length counted
    // from the stamp. The four opponents come first and the player last, all at level 10; the
    // tests rely on that order and on that level. The list is cleared and the total zeroed so that
    // a test can call this again for its next case.
    void StartRace(int endInMinutes) {
        auto& d = data->dataSaved;
        d.isStartRace = true;
        d.isFinishRace = false;
        d.playerRaceDataChanges.clear();
        for (int n = 0; n < 4; ++n) d.playerRaceDataChanges.emplace_back("RacePlayer_" + std::to_string(n), 10);
        d.playerRaceDataChanges.emplace_back(d.userID, 10);
        d.timeStartBreak = GameConst::MinuteNow();
        d.raceStartTime = d.timeStartBreak;
        d.raceEndTime = d.timeStartBreak + endInMinutes;
        manager->totalTimeBreak = 0;
    }
    // Reads the first opponent as a sample and subtracts the level that StartRace gave it.
    int OpponentProgress() const { return data->dataSaved.playerRaceDataChanges[0].playerLevelCurrent - 10; }
};

TEST_F(BreakTest, TimeAwayBecomesOneStepPerWholePeriod) {
    struct Case {
        const char* name;
        int period;
        double minutesAway;
        int expectedProgress;
        bool stampRenewed;
    };
    // 95 minutes hold three whole periods of 30, and three steps move an opponent ceil(3 / 2) = 2
    // levels. 121 minutes hold four, which is again 2. After 25 minutes the stamp stays, so those
    // minutes still count at the next check. With a period of 5 there is no step at all, although
    // 600 minutes would hold 120 of them.
    const Case cases[] = {
        {"95 minutes, period 30: three steps", 30, 95, 2, true},
        {"25 minutes, period 30: none, the stamp stays", 30, 25, 0, false},
        {"a period of 5 never steps", 5, 600, 0, false},
        {"four periods", 30, 121, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRace(24 * 60);
        config->timeBreakPeriod = c.period;
        // Taken before the clock moves, to tell a kept stamp from a renewed one.
        const int stamp = data->dataSaved.timeStartBreak;
        clock->AdvanceSeconds(c.minutesAway * 60);
        manager->CheckTotalTimeBreak();
        EXPECT_EQ(manager->totalTimeBreak, static_cast<int>(c.minutesAway));
        EXPECT_EQ(OpponentProgress(), c.expectedProgress);
        EXPECT_EQ(data->dataSaved.timeStartBreak, c.stampRenewed ? GameConst::MinuteNow() : stamp);
        EXPECT_EQ(data->dataSaved.playerRaceDataChanges.back().playerLevelCurrent, 10);  // the player is not generated
    }
}

// A clock that jumps years ahead steps the opponents only up to the end of the running events.
TEST_F(BreakTest, AFarJumpIsCappedAtTheEndOfTheRunningEvents) {
    struct Case {
        const char* name;
        bool race;
        int raceStart, raceEnd;  // minutes after the stamp
        int expectedProgress;
    };
    // 150 minutes hold five periods, and ceil(5 / 2) gives 3 levels. The second race ran from 100
    // to 10 minutes before the stamp, so no part of it falls into the time away.
    const Case cases[] = {
        {"race ending in 150 minutes: five steps", true, 0, 150, 3},
        {"race already over at the stamp", true, -100, -10, 0},
        {"no event running: only the stamp", false, 0, 0, 0},
    };
    // A race whose window was never set steps through one day at most: 48 periods, +1 every other.
    {
        SCOPED_TRACE("race without a window");
        StartRace(0);
        // Start and end at zero mean there is no end to cap at, so one day is used: 1440 / 30 = 48
        // steps, of which 24 advance.
        data->dataSaved.raceStartTime = data->dataSaved.raceEndTime = 0;
        clock->AdvanceSeconds(10.0 * 365 * 86400);
        manager->CheckTotalTimeBreak();
        EXPECT_EQ(OpponentProgress(), 24);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRace(c.raceEnd);
        // StartRace put the start on the stamp; the offset moves it from there.
        data->dataSaved.raceStartTime += c.raceStart;
        data->dataSaved.isStartRace = c.race;
        // Ten years are 5,256,000 minutes, or 175,200 periods of 30, so a missing cap would show
        // at once in the progress.
        clock->AdvanceSeconds(10.0 * 365 * 86400);
        LogCapture log;
        manager->CheckTotalTimeBreak();
        EXPECT_EQ(OpponentProgress(), c.expectedProgress);
        EXPECT_EQ(data->dataSaved.timeStartBreak, GameConst::MinuteNow());
    }
}

// The resume check runs on the kept game manager, so a scene change inside its three seconds keeps it.
TEST_F(BreakTest, TheResumeCheckSurvivesASceneChange) {
    StartRace(24 * 60);
    // The pause comes before the clock moves, so the 95 minutes count as time away.
    engine::Application::SendPause(true);
    clock->AdvanceSeconds(95 * 60);
    engine::Application::SendPause(false);
    Frames(30);
    engine::SceneManager::LoadScene(1);
    // At 60 frames a second, 30 + 120 frames are 2.5 seconds after the resume, still short of the
    // three. The next 120 bring it to 4.5 seconds, and the check has run.
    Frames(60 * 2);
    EXPECT_EQ(manager->totalTimeBreak, 0);
    Frames(60 * 2);
    ASSERT_TRUE(GameManager::instance);
    // This pointer dates from before the scene change, so reading it also depends on the manager
    // having been kept.
    EXPECT_EQ(manager->totalTimeBreak, 95);
    EXPECT_EQ(OpponentProgress(), 2);
}

using VipTest = GameManagerTest;

TEST_F(VipTest, PassesCountTheirDaysAndClaims) {
    PlaceCore();
    Frames(1);
    // A fresh record: nothing granted.
    for (VipType type : {VipType::VIP3, VipType::VIP7, VipType::VIP30}) {
        EXPECT_FALSE(manager->IsVipAvaiable(type));
        EXPECT_EQ(manager->CountCanClaimVip(type), 0);
        EXPECT_EQ(manager->VipRemainingDay(type), 0);
    }
    EXPECT_FALSE(manager->IsStillVip());
    manager->UpdateVipStatus();
    const int today = GameConst::DaysSince1970(clock->Now());
    // Unlike VipRemainingDay, the stored remainDay has no floor at zero: a row that was never
    // granted shows today's day number negated.
    EXPECT_EQ(data->dataSaved.listVipInfo[0].remainDay, -today);

    config->rewardVip7 = {{RewardType::TICKET, 9}};
    manager->ClaimVip7();
    // Rows sit in the order VIP3, VIP7, VIP30. A grant fills the existing row, so the list stays
    // at three.
    const VipInfo& row = data->dataSaved.listVipInfo[1];
    EXPECT_EQ(row.viptype, VipType::VIP7);
    EXPECT_EQ(row.timeSub, today);
    EXPECT_EQ(row.timeEnd, today + 7);
    EXPECT_EQ(row.remainDay, 7);
    EXPECT_EQ(row.reward, config->rewardVip7);

    struct Day {
        int offset;
        int claimable;
        bool active;
        int remaining;
    };
    // The grant day counts as claimable, and the remaining days leave today out: on day 3 that is
    // 4 claimable and 7 - 3 - 1 = 3 remaining. Day 6 is the last active one, with 0 remaining. On
    // day 7 the pass has ended, but its claims stay at 7.
    for (const Day d : {Day{0, 1, true, 6}, Day{3, 4, true, 3}, Day{6, 7, true, 0}, Day{7, 7, false, 0}}) {
        SCOPED_TRACE(d.offset);
        clock->SetLocal(2024, 5, 10 + d.offset, 12, 0, 0);
        EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP7), d.claimable);
        EXPECT_EQ(manager->IsVipAvaiable(VipType::VIP7), d.active);
        EXPECT_EQ(manager->IsStillVip(), d.active);
        EXPECT_EQ(manager->VipRemainingDay(VipType::VIP7), d.remaining);
    }
    // Five of the seven days are claimed, so two stay open even though the pass is long over.
    data->dataSaved.listVipInfo[1].dayClaimed = 5;
    clock->SetLocal(2024, 5, 20, 12, 0, 0);
    EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP7), 2);
    EXPECT_TRUE(manager->CanClaimVip());

    // A new grant of the ended pass starts seven days from today and keeps the two unclaimed ones.
    manager->ClaimVip7();
    const int now = GameConst::DaysSince1970(clock->Now());
    EXPECT_EQ(data->dataSaved.listVipInfo[1].timeEnd, now + 7);
    // The two kept days plus the first day of the new grant.
    EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP7), 3);
    EXPECT_EQ(data->dataSaved.listVipInfo.size(), 3u);
}

TEST_F(VipTest, AClockSetBackNeitherRevivesAnEndedPassNorReopensClaims) {
    PlaceCore();
    Frames(1);
    // A run with network time: a VIP3 pass granted, then seen ended four days on.
    auto networkNow = [&](const engine::DateTime& time) {
        manager->datetimeInternet = time;
        manager->realtimeGetInternet = engine::MonotonicSource::Current().Seconds();
    };
    networkNow(clock->Now());
    manager->ClaimVip3();
    networkNow(clock->Now().AddDays(4));
    // Asked under network time, this also leaves the day, 14 May, in the save as the highest one
    // seen.
    EXPECT_FALSE(manager->IsVipAvaiable(VipType::VIP3));
    // The whole pass is claimed, so a count above zero later on would mean that claims had
    // reopened.
    data->dataSaved.listVipInfo[0].dayClaimed = 3;
    // The next run has no network time and the device clock was set back into the pass.
    manager->datetimeInternet.reset();
    manager->realtimeGetInternet = -9999;
    // 11 May is the second day of the pass, so the device clock alone would call it active. The
    // stored highest day outweighs it.
    clock->SetLocal(2024, 5, 11, 12, 0, 0);
    EXPECT_FALSE(manager->IsVipAvaiable(VipType::VIP3));
    EXPECT_FALSE(manager->IsStillVip());
    EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP3), 0);
    manager->CheckVip();
    EXPECT_FALSE(manager->isVip);
    // A device clock set forward without network time counts for now but is not kept.
    clock->SetLocal(2024, 6, 30, 12, 0, 0);
    // Called for its effect on the stored day; the result does not matter here.
    manager->IsStillVip();
    // Still 14 May, not 30 June: a wrong device date must not end later passes for good.
    EXPECT_EQ(data->dataSaved.vipHighestDay, GameConst::DaysSince1970(engine::DateTime::FromParts(2024, 5, 14, 12)));
}

TEST_F(VipTest, BuyingARunningPassAgainAddsItsDaysAfterTheOldOnes) {
    PlaceCore();
    Frames(1);
    manager->ClaimVip30();
    clock->SetLocal(2024, 5, 19, 12, 0, 0);  // its tenth day, nothing claimed
    EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP30), 10);
    manager->ClaimVip30();
    EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP30), 10) << "unclaimed days are kept";
    // On the tenth day of 30, 20 remain after today, and the second purchase adds 30. The
    // claimable count stays at 10 because today was already in it, and the length grows from 30 to
    // 60.
    EXPECT_EQ(manager->VipRemainingDay(VipType::VIP30), 20 + 30) << "remaining days are kept";
    EXPECT_EQ(data->dataSaved.listVipInfo[2].timeLong, 60);
}

// Day numbers from a damaged or edited record must not wrap the day arithmetic into nonsense.
TEST_F(VipTest, ExtremeStoredDayNumbersGiveCountsThatSaturateInsteadOfWrapping) {
    PlaceCore();
    Frames(1);
    VipInfo& pass = data->dataSaved.listVipInfo[1];
    ASSERT_EQ(pass.viptype, VipType::VIP7);
    struct Case {
        const char* name;
        int timeSub, timeEnd, timeLong, dayClaimed;
        int claimable, remaining;
        bool canClaim;
    };
    // In the first two cases the true count is larger than an int can hold, so it stops at
    // INT_MAX. An ended pass counts from timeLong instead of from the dates: INT_MAX minus INT_MIN
    // saturates too, while 7 minus INT_MAX is negative and becomes 0.
    for (const Case& c : {Case{"subscribed at the bottom of the range", INT_MIN + 1, INT_MAX, 7, 0, INT_MAX,
                               INT_MAX - GameConst::DaysSince1970(clock->Now()) - 1, true},
                          Case{"claimed far below zero", GameConst::DaysSince1970(clock->Now()), INT_MAX, 7, INT_MIN,
                               INT_MAX, INT_MAX - GameConst::DaysSince1970(clock->Now()) - 1, true},
                          Case{"ended at the bottom of the range", 1, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0, true},
                          Case{"claimed at the top of the range", 1, INT_MIN, 7, INT_MAX, 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        pass.timeSub = c.timeSub;
        pass.timeEnd = c.timeEnd;
        pass.timeLong = c.timeLong;
        pass.dayClaimed = c.dayClaimed;
        EXPECT_EQ(manager->CountCanClaimVip(VipType::VIP7), c.claimable);
        EXPECT_EQ(manager->VipRemainingDay(VipType::VIP7), c.remaining);
        // This asks about all passes together; the other two were never granted, so the edited row
        // decides.
        EXPECT_EQ(manager->CanClaimVip(), c.canClaim);
    }
}

TEST_F(VipTest, TheCheckSetsTheVipFlagAndHidesTheBanner) {
    PlaceCore();
    Frames(1);
    manager->ClaimVip3();
    // Cleared by hand, so the true below can come from CheckVip alone.
    manager->isVip = false;
    manager->CheckVip();
    EXPECT_TRUE(manager->isVip);
    // Three days after the grant on 10 May, the first day on which the pass no longer runs.
    clock->SetLocal(2024, 5, 13, 12, 0, 0);
    manager->CheckVip();
    EXPECT_FALSE(manager->isVip);
}

TEST_F(VipTest, TheEndlessTreasureWindowFollowsTheGameClock) {
    PlaceCore();
    Frames(1);
    manager->StartEndlessTreasure();
    const auto& d = data->dataSaved;
    EXPECT_EQ(d.endlessTimeEnd, d.endlessTimeSub + 7);
    EXPECT_TRUE(d.canEndlessTreasure);
    struct Case {
        int daysAfterEnd;
        bool canFinish;
        bool canReset;
    };
    // The window ends on 17 May. It can be finished on that day and the two after it; from the
    // third day on, a reset takes the place of finishing. The two answers are never true together
    // in these cases.
    for (const Case c : {Case{-1, false, false}, Case{0, true, false}, Case{2, true, false}, Case{3, false, true}}) {
        SCOPED_TRACE(c.daysAfterEnd);
        clock->SetLocal(2024, 5, 10 + 7 + c.daysAfterEnd, 12, 0, 0);
        EXPECT_EQ(manager->CanFinishEndlessTreasure(), c.canFinish);
        EXPECT_EQ(manager->CanResetEndlessTreasure(), c.canReset);
    }
    manager->FinishEndlessTreasure();
    EXPECT_FALSE(d.canEndlessTreasure);
    EXPECT_EQ(d.endlessTimeSub, 0);
}

}  // namespace
