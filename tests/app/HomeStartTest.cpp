/*
 * Follows visits of the home screen from the scene load through the start routine and the timed
 * checks to the automatic popup. A test writes the record and the run's flags first, then calls
 * Visit, which loads Home afresh and returns once its clock is taken; the time advanced afterwards
 * decides which checks have run. FullVisit goes on past the last check. The two tables cover the
 * daily badge and the order of the popup choice, and the remaining tests cover the VIP offer,
 * Play, the reported day and the clock retries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/audio/AudioRecorder.h"
#include "foundation/GameConst.h"
#include "foundation/OleDate.h"
#include "foundation/VipInfo.h"
#include "meta/PopupDaily.h"
#include "meta/PopupLimitedOffer.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTriggerPack.h"

// A visit of the home screen: its start routine, the checks that follow its clock, and the one
// automatic popup of the visit.

namespace {

// Once the clock is taken: the daily reward is checked a second later, the challenge badge after two,
// the limited offer after three and the automatic popup after three and a half.
TEST_F(HomeTest, TheTimedChecksFollowTheClockSecondBySecond) {
    Data().level = 6;
    Data().lastDailyDay = 0;
    Data().preStartLimitedOffer = true;  // the level flow armed a limited offer
    Config().canPopDailyReward = true;
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    struct Step {
        float at;  // seconds after the clock
        bool daily, challenge, offer, popup;
    };
    float now = 0;
    // The times come in pairs, 0.15 s before and after a check, such as 0.85 and 1.15 around the
    // first second. That leaves room for the 0.05 s frames while still pinning the moment.
    for (const Step& s : {Step{0.85f, false, false, false, false}, Step{1.15f, true, false, false, false},
                          Step{1.85f, true, false, false, false}, Step{2.15f, true, true, false, false},
                          Step{2.85f, true, true, false, false}, Step{3.15f, true, true, true, false},
                          Step{3.35f, true, true, true, false}, Step{3.65f, true, true, true, true}}) {
        SCOPED_TRACE(s.at);
        // The table holds times since the clock, so only the difference is run: from 0.85 to 1.15
        // it is 0.30 s.
        h.Advance(s.at - now, 0.05f);
        now = s.at;
        EXPECT_EQ(home->isDailyNoti, s.daily);
        EXPECT_EQ(Shown(home->dailyChallengeNoti), s.challenge);
        EXPECT_EQ(Shown(home->limitedOfferBtn), s.offer);
        EXPECT_EQ(Shown(home->popupDaily->popupGO), s.popup);
    }
}

TEST_F(HomeTest, TheStartRoutineSetsTheScreenUpFromTheRecord) {
    Data().level = 2;
    Data().isNoAds = true;
    Data().isStarterPack_WhiteValentine = true;
    // Starts above zero so that the 0 checked later proves a reset by the visit.
    Config().dailyRetry = 3;
    // 125.5 s is 02:05 and a fraction. The visit itself uses up some of it, so only the minutes
    // are compared, which holds while at least 120 s remain.
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(125.5);
    engine::SceneManager::LoadScene(static_cast<int>(Scene::Game));  // a level's music plays
    h.Advance(0.5f);
    // Drops what the level has played, so the entries read below belong to the visit.
    engine::AudioRecorder::Clear();
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    std::string music;
    // Each later music entry replaces the one before, leaving the last track started.
    for (const auto& entry : engine::AudioRecorder::Entries())
        if (entry.music) music = entry.clip;
    EXPECT_EQ(music, "music_home");
    EXPECT_EQ(Config().dailyRetry, 0);
    EXPECT_FALSE(Shown(home->iapBtn)) << "ads are removed";
    EXPECT_FALSE(Shown(home->starterPackBtn)) << "the starter pack is taken";
    EXPECT_TRUE(Shown(home->spinGO)) << "the wheel shows from the third level";
    EXPECT_TRUE(Shown(home->skipAdsHolder));
    EXPECT_EQ(home->skipAdsTimeCount->text().substr(0, 3), "02:") << home->skipAdsTimeCount->text();

    // The second visit turns the conditions round, so each button is seen both shown and hidden.
    Data().level = 1;
    Data().isNoAds = false;
    Data().isStarterPack_WhiteValentine = false;
    Config().endSkipAdsTime = engine::Clock::Device().Now();
    ASSERT_TRUE(Visit());
    // The visit loaded the scene afresh, so the form must be fetched again; the earlier pointer
    // belongs to the scene that is gone.
    home = Home();
    EXPECT_TRUE(Shown(home->iapBtn));
    EXPECT_TRUE(Shown(home->starterPackBtn));
    EXPECT_FALSE(Shown(home->spinGO)) << "the wheel is hidden on the first two levels";
    EXPECT_FALSE(Shown(home->skipAdsHolder));
}

// The endless treasure starts on the first visit above its level, shows for the 7 days of its window,
// is finished in the 3 days after, and starts again on the next visit after those.
TEST_F(HomeTest, TheEndlessTreasureRunsItsWindowAboveItsLevel) {
    Config().levelStartEndlessTreasure = 15;
    Data().level = 15;
    ASSERT_TRUE(Visit());
    EXPECT_FALSE(Data().startedEndlessTreasure) << "not at its level, only above";
    EXPECT_FALSE(Shown(Home()->buttonEndlessTreasure));
    Data().level = 16;
    ASSERT_TRUE(Visit());
    EXPECT_TRUE(Data().startedEndlessTreasure);
    EXPECT_TRUE(Shown(Home()->buttonEndlessTreasure));
    const int end = Data().endlessTimeEnd;
    // Eight days are past the 7-day window but inside the 3 days that follow it, so the button is
    // hidden and no new window starts yet.
    h.AdvanceClock(8 * 86400.0);
    ASSERT_TRUE(Visit());
    EXPECT_FALSE(Shown(Home()->buttonEndlessTreasure)) << "the days after the window";
    EXPECT_FALSE(Data().canEndlessTreasure);
    h.AdvanceClock(3 * 86400.0);
    ASSERT_TRUE(Visit());
    EXPECT_TRUE(Shown(Home()->buttonEndlessTreasure)) << "a new window";
    // The clock has moved 8 + 3 = 11 days since the first window began. The new end is 11 days
    // later too, so the window counts from the visit that starts it and not from the old end.
    EXPECT_EQ(Data().endlessTimeEnd, end + 11);
}

// ---- The daily reward's badge ----

struct DailyCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others.
    const char* name;
    int level;          // save index; the reward opens at level number 4
    int claimedDaysAgo;  // the last card claimed, days before today (0: today)
    int extraDaysAgo;    // the last extra ticket
    // What the visit should leave in isDailyNoti and isDailyExtra.
    bool card, extra;
};

class DailyBadgeTest : public HomeTest, public testing::WithParamInterface<DailyCase> {};

TEST_P(DailyBadgeTest, FollowsTheCardAndTheExtraTicketOfToday) {
    const DailyCase c = GetParam();
    Config().openDailyRewardLevel = 4;
    // Keeps the automatic daily popup out of a test that is about the badge.
    Config().canPopDailyReward = false;
    const int today = GameConst::DayNumber(engine::Clock::Device().Now());
    Data().level = c.level;
    Data().lastDailyDay = today - c.claimedDaysAgo;
    Data().lastExtraDay = today - c.extraDaysAgo;
    ASSERT_TRUE(FullVisit());
    EXPECT_EQ(Home()->isDailyNoti, c.card);
    EXPECT_EQ(Home()->isDailyExtra, c.extra);
    // The extra ticket has the last word: in extra_taken_today a card is still due, yet the badge
    // is hidden.
    EXPECT_EQ(Shown(Home()->dailyRewardNoti), c.extra) << "the badge ends as the extra ticket's test";
}

// Index 3 is level number 4, the first at which the reward is open, and index 2 is number 3, one
// short of it. Between them the two cases pin the boundary.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyBadgeTest,
    testing::Values(DailyCase{"both_open", 3, 1, 1, true, true}, DailyCase{"card_claimed_today", 3, 0, 1, false, true},
                    DailyCase{"extra_taken_today", 3, 1, 0, true, false}, DailyCase{"both_today", 5, 0, 0, false, false},
                    DailyCase{"below_its_level", 2, 1, 1, false, false}),
    [](const testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

// ---- The automatic popup ----

struct PopupCase {
    const char* name;
    int level;
    // The daily popup needs both of these and a level that has reached the opening one.
    bool canPopDaily, dailyDue;
    bool limitedWindow;     // a limited-offer window runs
    double sinceLimitedPop;  // seconds since the last automatic limited offer
    bool shownStarter, firstOpenDone, played, starterTaken, online;
    const char* opens;  // "daily", "limited", "trigger", "starter" or ""
    // The starter pack's two flags as the visit should leave them; they can change even when
    // nothing opens.
    bool firstOpenAfter, shownStarterAfter;
};

class AutomaticPopupTest : public HomeTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(AutomaticPopupTest, OpensTheFirstThatApplies) {
    const PopupCase c = GetParam();
    const engine::DateTime now = engine::Clock::Device().Now();
    Config().openDailyRewardLevel = 4;
    Config().canPopDailyReward = c.canPopDaily;
    Data().level = c.level;
    // Day 0 makes a card due, while today's number means it is already claimed.
    Data().lastDailyDay = c.dailyDue ? 0 : GameConst::DayNumber(now);
    Data().lastExtraDay = GameConst::DayNumber(now);
    Config().isAllowLimitedOffer = true;
    // A running window is written as two OLE dates ahead of now, one and nine hours away; 0 in
    // both means there is none.
    Data().newLimitedTest = c.limitedWindow ? OleDate::FromDateTime(now.AddHours(1)) : 0;
    Data().limitedOfferResetTime = c.limitedWindow ? OleDate::FromDateTime(now.AddHours(9)) : 0;
    // Both start flags are cleared so that the visit does not open a window of its own and upset
    // the case.
    Data().preStartLimitedOffer = false;
    Data().canStartLimitedOffer = false;
    Config().triggerPopLimitedOfferCapping = 300;
    Config().lastLimitedOfferTrigger = now.AddSeconds(-c.sinceLimitedPop);
    Config().isShownStarterPack = c.shownStarter;
    Data().isStarterPackFirstOpen = c.firstOpenDone;
    Config().isPlayedGame = c.played;
    Data().isStarterPack_WhiteValentine = c.starterTaken;
    Config().triggerPopCapping = 0;
    // With no capping and no panel shown yet, the VIP offer is ready whenever the choice gets to
    // it.
    Config().isOpen3 = Config().isOpen7 = Config().isOpen30 = false;
    ASSERT_TRUE(Visit());
    // Set only after the clock is taken: the offline cases are about the choice at 3.5 s, not
    // about getting the time.
    engine::Reachability::SetOnline(c.online);
    h.Advance(3.7f, 0.05f);
    FormHome* home = Home();
    // Gives a single name; if more than one popup were open, the earliest in this order would be
    // reported.
    const std::string opens = Shown(home->popupDaily->popupGO)          ? "daily"
                              : Shown(home->popupLimitedOffer->popupGO) ? "limited"
                              : Shown(home->popupTriggerPack->popupGO)  ? "trigger"
                              : Shown(home->popupStarterPack->popupGO)  ? "starter"
                                                                         : "";
    EXPECT_EQ(opens, c.opens);
    EXPECT_FALSE(Shown(home->popupNoInternet->popupGO)) << "the automatic choice never asks for a connection";
    EXPECT_EQ(Data().isStarterPackFirstOpen, c.firstOpenAfter);
    EXPECT_EQ(Config().isShownStarterPack, c.shownStarterAfter);
    if (opens == "daily") {
        EXPECT_FALSE(Config().canPopDailyReward) << "once a run";
    }
    if (opens == "limited") {
        EXPECT_EQ(Config().lastLimitedOfferTrigger, home->timeNow);
    }
}

// Cases that open nothing differ in what they leave behind. limited_within_its_capping has 200 s
// against 300 and stops there, although the starter pack could open. first_visit_ever only marks
// the first open, while after_a_level_offline leaves that mark unset. starter_pack_offline keeps
// its showing for later. starter_pack_taken goes on to the VIP offer but still counts the pack as
// shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticPopupTest,
    testing::Values(
        PopupCase{"daily_reward", 5, true, true, true, 600, false, true, true, false, true, "daily", true, false},
        PopupCase{"daily_already_popped", 5, false, true, false, 600, false, true, true, false, true, "trigger", true, false},
        PopupCase{"daily_below_its_level", 1, true, true, false, 600, false, true, true, false, true, "trigger", true, false},
        PopupCase{"limited_offer", 5, false, false, true, 600, false, true, true, false, true, "limited", true, false},
        PopupCase{"limited_within_its_capping", 5, false, false, true, 200, false, true, false, false, true, "", true, false},
        PopupCase{"first_visit_ever", 0, false, false, false, 600, false, false, false, false, true, "", true, false},
        PopupCase{"after_a_level", 5, false, false, false, 600, false, true, true, false, true, "trigger", true, false},
        PopupCase{"after_a_level_offline", 5, false, false, false, 600, false, false, true, false, false, "", false, false},
        PopupCase{"starter_pack", 5, false, false, false, 600, false, true, false, false, true, "starter", true, true},
        PopupCase{"starter_pack_taken", 5, false, false, false, 600, false, true, false, true, true, "trigger", true, true},
        PopupCase{"starter_pack_offline", 5, false, false, false, 600, false, true, false, false, false, "", true, false},
        PopupCase{"starter_pack_shown_this_run", 5, false, false, false, 600, true, true, false, false, true, "", true, true}),
    [](const testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

// ---- The VIP offer ----

TEST_F(HomeTest, TheVipOfferKeepsItsCappingAndSkipsPassesThePlayerHolds) {
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    PopupTriggerPack* pack = home->popupTriggerPack.get();
    // Runs one frame, then names the active panel, or gives an empty string when the popup is
    // closed.
    auto offered = [&] {
        h.Frames(1);
        for (auto* panel : {pack->popGo3.get(), pack->popGo7.get(), pack->popGo30.get()})
            if (Shown(pack->popupGO) && panel->activeSelf()) return panel->name;
        return std::string();
    };
    // Rewrites the existing entry of that type to run from today for the given days. Zero days
    // puts the end on today, which is how the 30-day pass is ended below.
    auto hold = [&](VipType type, int days) {
        const int today = GameConst::DaysSince1970(engine::Clock::Device().Now());
        for (VipInfo& vip : Data().listVipInfo)
            if (vip.viptype == type) {
                vip.timeSub = today;
                vip.timeEnd = today + days;
            }
    };
    Config().triggerPopCapping = 300;
    // 100 s ago against a capping of 300, so the offer must wait.
    Config().lastTriggerPop = engine::Clock::Device().Now().AddSeconds(-100);
    const engine::DateTime stamp = Config().lastTriggerPop;
    home->OpenPopupTriggerPack();
    EXPECT_EQ(offered(), "") << "within its capping";
    EXPECT_EQ(Config().lastTriggerPop, stamp) << "and the stamp stays";

    Config().triggerPopCapping = 0;
    hold(VipType::VIP30, 30);
    home->OpenPopupTriggerPack();
    EXPECT_EQ(offered(), "") << "nothing beats a running 30-day pass";
    // A refusal must not mark a panel as shown, or the later openings in this test would skip it.
    EXPECT_FALSE(Config().isOpen3 || Config().isOpen7 || Config().isOpen30);
    hold(VipType::VIP30, 0);

    hold(VipType::VIP3, 1);
    home->OpenPopupTriggerPack();
    EXPECT_EQ(offered(), "Pack7") << "a running 3-day pass skips its own panel";
    pack->Hide();
    // The pass was held for one day, so two days on it no longer explains why the 3-day panel is
    // left out.
    h.AdvanceClock(2 * 86400.0);  // the 3-day pass has ended
    home->OpenPopupTriggerPack();
    EXPECT_EQ(offered(), "Pack30") << "the 7-day panel counted for the 3-day one too";
}

// ---- Play ----

TEST_F(HomeTest, PlayStartsTheLevelAtItsFirstStepWithTheBracketCountCleared) {
    ASSERT_TRUE(Visit());
    h.Advance(0.5f);  // the fade-in is over
    Data().isNextLevel = true;
    // A count other than 0, so that the 0 after the click shows it was cleared.
    Config().eventBracketCount = 3;
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/PlayButton"));
    EXPECT_FALSE(Data().isNextLevel);
    EXPECT_EQ(Config().eventBracketCount, 0);
    for (int i = 0; i < 40 && engine::SceneManager::GetActiveScene().name() != "Game"; ++i) h.Advance(0.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
}

// Each visit reports the days played as a user property.
TEST_F(HomeTest, AVisitReportsTheDaysPlayed) {
    Data().countDayPlayed = 6;
    // SetUp has already visited Home once, and what that visit reported must not count here.
    analytics->Clear();
    ASSERT_TRUE(Visit());
    h.Advance(1.0f);
    const std::vector<std::string> days = analytics->PropertyValues("user_day");
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back(), "6");
}

// A clock request that fails is tried again every second, as long as the visit lasts.
TEST_F(HomeTest, AFailedClockRequestIsTriedAgainEverySecond) {
    TestHttpServer failing([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.status = 503;
        return reply;
    });
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + failing.Url("/") + "\"");
    // Visit is not used because it would wait up to ten real seconds for a clock that cannot come.
    engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
    for (int i = 0; i < 130; ++i) {  // 6.5 s of the visit, the answers coming in real time
        h.Advance(0.05f, 0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_FALSE(Home()->isTakenTime);
    // 6.5 s at one request a second gives about seven with the first. The bounds of 5 and 8 allow
    // for answers that arrive in real time, yet exclude both a single try and one on every frame.
    EXPECT_GE(failing.Requests().size(), 5u);
    EXPECT_LE(failing.Requests().size(), 8u);
    // The failing server is local and is destroyed before TearDown runs, so requests under way are
    // given time to finish first.
    engine::Http::WaitIdle(5);
}

}  // namespace
