/*
 * Boots the game through Loading to Home and checks what the player can do there with a clock,
 * without one and offline. Tests that need a clock point the date setting at a local server, or
 * choose the device clock, before Home starts, then run frames until isTakenTime. The others write
 * timeNow or the live record by hand and call the screen's checks directly. DataManager holds the
 * saved record and GameConfig the flags of the run, and both decide which badge or popup appears.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/GameConst.h"
#include "foundation/UIManager.h"
#include "meta/PopupDaily.h"
#include "platform/HttpNetworkTime.h"
#include "platform/PlatformServices.h"
#include "meta/PopupLimitedOffer.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTriggerPack.h"
#include "foundation/VipInfo.h"
#include "screens/home/FormHome.h"
#include "screens/home/PopupNoInternet.h"
#include "support/GameHarness.h"
#include "support/TestHttpServer.h"

namespace {

constexpr const char* PLAY = "HomeCanvas/FormHome/PlayButton";

// Puts the value in double quotes, the form in which these tests give text to Settings::Set.
// Quotes inside the value are not escaped, so it must not contain any.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Starts on Loading, unlike HomeTest, so a test can change the record or the clock source before
// the home screen comes up.
class HomeScreenTest : public testing::Test {
protected:
    void TearDown() override {
        // Reachability is global, so a test that went offline would otherwise leave the next one
        // offline too.
        engine::Reachability::SetOnline(true);
        h.Stop();
    }

    // Boots through the Loading screen; the home time endpoint is set before Home starts.
    void BootToHome(const std::string& timeUrl = "http://127.0.0.1:9/") {
        h.Start("Loading");
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, Quoted(timeUrl));
        // Up to 40 steps of 0.25 s, so 10 s of game time at most; it stops at the first step where
        // the form is active and enabled.
        for (int i = 0; i < 40 && !(Home() && Home()->isActiveAndEnabled()); ++i) h.Advance(0.25f);
        ASSERT_NE(Home(), nullptr) << "the game never reached Home";
        h.Advance(0.5f);  // the fade-in and the start routine
    }
    FormHome* Home() const {
        // The form is only looked up while Home is the active scene. The result is null until
        // then, which the boot loops rely on.
        if (engine::SceneManager::GetActiveScene().name() != "Home") return nullptr;
        return UIManager::instance ? UIManager::instance->formHome.get() : nullptr;
    }
    // A reference into the live record: what a test writes here is what the game reads next.
    // DataManager must already exist.
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    // Runs frames until the condition holds; HTTP answers arrive in real time, so waits are bounded
    // by real time too.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10, float stepSeconds = 0.05f) {
        // The limit is on real time, whatever the game time run. Each pass runs stepSeconds of
        // game time and then sleeps 2 ms, so a server thread gets a chance to answer.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            h.Advance(stepSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The last step before the deadline may have met the condition, so it is tested once more.
        return done();
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }

    GameHarness h;
};

TEST_F(HomeScreenTest, BootsToHomeAndPlayStartsTheLevel) {
    BootToHome();
    // Set to true first, so that the false seen after the click can only come from Play.
    Data().isNextLevel = true;
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/LevelPill/LevelText"), "LEVEL 1");
    ASSERT_TRUE(h.Click(PLAY));
    EXPECT_FALSE(Data().isNextLevel) << "a level starts at its first step";
    for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene().name() != "Game"; ++i) h.Advance(0.25f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
}

// A level at the top of the int range (an edited or damaged save) shows as that level, not a wrapped one.
TEST_F(HomeScreenTest, TheLevelPillOfTheLastPossibleLevelDoesNotWrap) {
    h.Start("Loading");
    // BootToHome is not used because the level has to change after the record is loaded and before
    // Home shows it.
    ASSERT_TRUE(DataManager::instance && DataManager::instance->isLoaded);
    Data().level = INT_MAX;
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, Quoted("http://127.0.0.1:9/"));
    for (int i = 0; i < 40 && !(Home() && Home()->isActiveAndEnabled()); ++i) h.Advance(0.25f);
    ASSERT_NE(Home(), nullptr);
    h.Advance(0.5f);
    // The pill normally shows the index plus one, as index 0 reads LEVEL 1. For INT_MAX that sum
    // does not fit an int, so the number stays at 2147483647.
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/LevelPill/LevelText"), "LEVEL 2147483647");
}

TEST_F(HomeScreenTest, PlayOfflineOpensTheNoInternetPopup) {
    BootToHome();
    // The connection goes only after the boot, so the click on Play is the first thing to meet it.
    engine::Reachability::SetOnline(false);
    ASSERT_TRUE(h.Click(PLAY));
    h.Advance(1.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Home");
    ASSERT_TRUE(Shown(Home()->popupNoInternet->popupGO));
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/Popups/PopupNoInternet/Panel/Ok"));
    h.Frames(2);
    EXPECT_FALSE(Shown(Home()->popupNoInternet->popupGO));
}

TEST_F(HomeScreenTest, ClockComesFromTheDateHeaderOnTheLocalWallClock) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.headers = {{"Date", "Tue, 05 Mar 2024 23:30:00 GMT"}};
        return reply;
    });
    h.Start("Loading");
    // The header's 23:30 on 5 March plus 3600 s is 00:30 on 6 March. Hour, day and day number
    // would all differ if the offset were left out.
    h.clock().SetOffsetSeconds(3600);  // a device one hour ahead of universal time
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, Quoted(server.Url("/")));
    for (int i = 0; i < 40 && !Home(); ++i) h.Advance(0.25f);
    ASSERT_NE(Home(), nullptr);
    // The daily reward is open and its card cycle has run past the last card.
    Data().level = 5;
    // Day 0 lies long before the clock's day, so a card is due.
    Data().lastDailyDay = 0;
    Data().currentDailyReward = 7;

    ASSERT_TRUE(FramesUntil([&] { return Home()->isTakenTime; }));
    const engine::DateTime t = Home()->timeNow;
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(t.Day(), 6);
    EXPECT_EQ(t.Hour(), 0);
    EXPECT_EQ(t.Minute(), 30);
    // The day number ignores the time of day: 00:30 and midnight of 6 March give the same one.
    EXPECT_EQ(GameConst::DayNumber(t), GameConst::DayNumber(engine::DateTime::FromParts(2024, 3, 6)));
    EXPECT_EQ(server.Requests().size(), 1u);

    h.Advance(1.2f);
    EXPECT_TRUE(Home()->isDailyNoti);
    EXPECT_EQ(Data().currentDailyReward, 0) << "the card cycle wraps";
    EXPECT_TRUE(Data().isResetDaily);
    EXPECT_TRUE(Shown(Home()->dailyRewardNoti));

    // The one automatic popup of the visit: the daily reward, 3.5 s after the clock.
    h.Advance(1.5f);
    // 1.2 + 1.5 = 2.7 s after the clock, still short of 3.5; the next second brings it to 3.7.
    EXPECT_FALSE(Shown(Home()->popupDaily->popupGO));
    h.Advance(1.0f);
    ASSERT_TRUE(Shown(Home()->popupDaily->popupGO));
    // With the flag off, the choice that runs again when the popup closes cannot open the daily
    // reward a second time.
    EXPECT_FALSE(GameConfig::instance->canPopDailyReward);
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/Popups/PopupDaily/Panel/Close"));
    h.Advance(0.5f);
    EXPECT_FALSE(Shown(Home()->popupDaily->popupGO));
    // The choice ran again: a first visit of a new record opens no offer and marks the first open.
    EXPECT_TRUE(Data().isStarterPackFirstOpen);
    EXPECT_FALSE(Shown(Home()->popupStarterPack->popupGO));
    EXPECT_FALSE(Shown(Home()->popupTriggerPack->popupGO));
}

// As a player's desktop runs it: the device clock's stand-in answers the home screen and the game clock,
// no HTTP request is sent, and the timed checks of the visit run.
TEST_F(HomeScreenTest, TheDeviceClockStandInGivesTheClocksWithoutAnyHttpServer) {
    // This server is a witness: both address settings point at it, so a request would be recorded,
    // and its January date would show up as a wrong day.
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.headers = {{"Date", "Mon, 01 Jan 2024 00:00:00 GMT"}};
        return reply;
    });
    h.Start("Loading");
    h.clock().SetOffsetSeconds(3600);
    // One hour ahead of universal time, 00:30 on the 6th is still 23:30 on the 5th there, so a
    // clock read without the offset would give the wrong day.
    h.clock().SetLocal(2024, 3, 6, 0, 30, 0);
    engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING,
                          Quoted(platform::PlatformServices::NETWORK_TIME_DEVICE));
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, Quoted(server.Url("/")));
    engine::Settings::Set(platform::HttpNetworkTime::JSON_URL_SETTING, Quoted(server.Url("/")));
    for (int i = 0; i < 40 && !Home(); ++i) h.Advance(0.25f);
    ASSERT_NE(Home(), nullptr);
    Data().level = 5;
    Data().lastDailyDay = 0;

    // Two real seconds instead of ten are enough, since no network answer is awaited.
    ASSERT_TRUE(FramesUntil([&] { return Home()->isTakenTime; }, 2));
    EXPECT_EQ(Home()->timeNow, engine::DateTime::FromParts(2024, 3, 6, 0, 30, 0));
    ASSERT_TRUE(GameManager::instance->datetimeInternet);
    EXPECT_EQ(GameManager::instance->datetimeInternet->Date(), engine::DateTime::FromParts(2024, 3, 6));
    h.Advance(1.2f);
    EXPECT_TRUE(Home()->isDailyNoti);
    EXPECT_TRUE(Shown(Home()->dailyRewardNoti));
    h.Advance(2.5f);
    EXPECT_TRUE(Shown(Home()->popupDaily->popupGO)) << "the automatic popup of the visit";
    EXPECT_FALSE(Shown(Home()->popupNoInternet->popupGO));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HomeScreenTest, ClockErrorsAreRetriedEverySecondWhileTheScreenWorks) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.status = 503;
        reply.headers = {{"Date", "Tue, 05 Mar 2024 23:30:00 GMT"}};  // an error answer does not count
        return reply;
    });
    BootToHome(server.Url("/"));
    // Index 5 is level number 6, past the opening level of 4. The tap below is therefore not
    // refused as locked, and it is the missing clock that brings up the connection popup.
    Data().level = 5;
    // Three requests mean the first one and two retries. Steps of 0.1 s pass the one-second waits
    // in fewer passes than the default 0.05 s.
    ASSERT_TRUE(FramesUntil([&] { return server.Requests().size() >= 3; }, 15, 0.1f));
    EXPECT_FALSE(Home()->isTakenTime);

    // Meanwhile the counters show the balances, the daily reward asks for a connection and Play works.
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/TopBar/Tickets/Count"), std::to_string(Data().ticket));
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/LeftColumn/DailyReward"));
    h.Advance(0.5f);
    EXPECT_TRUE(Shown(Home()->popupNoInternet->popupGO));
    EXPECT_FALSE(Shown(Home()->popupDaily->popupGO));
    Home()->popupNoInternet->Close();
    h.Advance(0.5f);
    ASSERT_TRUE(h.Click(PLAY));
    for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene().name() != "Game"; ++i) h.Advance(0.25f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(HomeScreenTest, AnAnswerWithoutAReadableDateEndsTheAttemptForTheVisit) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        // An ISO date is not the form the header uses. The answer itself succeeds, so unlike a 503
        // it is not asked for again.
        reply.headers = {{"Date", "2024-03-05T23:30:00Z"}};
        return reply;
    });
    BootToHome(server.Url("/"));
    ASSERT_TRUE(FramesUntil([&] { return server.Requests().size() >= 1; }));
    engine::Http::WaitIdle(5);
    // Five seconds would hold about five retries at one a second, so a count still at 1 shows that
    // the attempt has ended.
    h.Advance(5.0f);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(Home()->isTakenTime);
    EXPECT_FALSE(Home()->isDailyNoti) << "none of the timed checks runs";
}

TEST_F(HomeScreenTest, AnUnansweredRequestNeverFreezesTheScreen) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.neverAnswer = true;
        return reply;
    });
    BootToHome(server.Url("/"));
    ASSERT_TRUE(FramesUntil([&] { return server.Requests().size() >= 1; }));
    // Real time is measured here, because game time would advance by the same amount even if a
    // frame blocked on the request.
    const auto before = std::chrono::steady_clock::now();
    h.Frames(30);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "frames wait for no answer";
    EXPECT_FALSE(Home()->isTakenTime);
    ASSERT_TRUE(h.Click(PLAY));
}

TEST_F(HomeScreenTest, DailyCardCycleWrapsAtSevenOrMore) {
    BootToHome();
    Data().level = 5;
    // No clock is taken in this test, so the time the check reads is written by hand.
    Home()->timeNow = engine::DateTime::FromParts(2026, 1, 10, 12);
    // Each pair is the card before and after the check. Card 6 is the last valid one and stays; 7
    // starts over at 0, and so does 9, which does not become 2.
    const int cases[][2] = {{0, 0}, {6, 6}, {7, 0}, {9, 0}};
    for (const auto& c : cases) {
        // The due day and the reset flag are put back on each pass, so that no case sees what the
        // one before it left.
        Data().lastDailyDay = 0;
        Data().isResetDaily = false;
        Data().currentDailyReward = c[0];
        Home()->CheckDailyReward();
        EXPECT_EQ(Data().currentDailyReward, c[1]) << "card " << c[0];
        EXPECT_EQ(Data().isResetDaily, c[0] >= 7) << "card " << c[0];
    }
    // Claimed today: no card, and the extra ticket decides the badge.
    Data().lastDailyDay = GameConst::DayNumber(Home()->timeNow);
    Data().lastExtraDay = 0;
    Home()->CheckDailyReward();
    EXPECT_FALSE(Home()->isDailyNoti);
    EXPECT_TRUE(Home()->isDailyExtra);
    EXPECT_TRUE(Shown(Home()->dailyRewardNoti));
}

TEST_F(HomeScreenTest, LockedDailyRewardShowsItsBubbleUntilTheNextTap) {
    BootToHome();
    Data().level = 2;  // level number 3, the reward opens at 4
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/LeftColumn/DailyReward"));
    h.Frames(1);
    ASSERT_TRUE(Shown(Home()->dailyRewardInfor));
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/LeftColumn/DailyReward/DailyRewardInfor/Text"), "Unlocks at level 4");
    h.Tap({100, 1700});
    h.Frames(1);
    EXPECT_FALSE(Shown(Home()->dailyRewardInfor));
}

TEST_F(HomeScreenTest, VipOfferShowsEachPanelOnceShorterPassesFirst) {
    BootToHome();
    GameConfig& config = *GameConfig::instance;
    // With no capping the calls can follow each other at once, so only the panels already shown
    // decide what opens.
    config.triggerPopCapping = 0;
    PopupTriggerPack* pack = Home()->popupTriggerPack.get();
    const char* expected[] = {"Pack3", "Pack7", "Pack30"};
    for (const char* name : expected) {
        Home()->OpenPopupTriggerPack();
        h.Frames(1);
        ASSERT_TRUE(Shown(pack->popupGO));
        // Compares every panel with the expected name, which proves that one is active and the
        // other two are not.
        for (auto* panel : {pack->popGo3.get(), pack->popGo7.get(), pack->popGo30.get()})
            EXPECT_EQ(panel->activeSelf(), panel->name == name) << panel->name;
        pack->Hide();
    }
    const engine::DateTime before = config.lastTriggerPop;
    // Without this the renewed stamp could equal the old one, and the strict comparison below
    // would fail.
    h.AdvanceClock(5);
    Home()->OpenPopupTriggerPack();
    h.Frames(1);
    EXPECT_FALSE(Shown(pack->popupGO)) << "all three shown: nothing more this run";
    EXPECT_GT(config.lastTriggerPop, before) << "the capping stamp is still renewed";
}

}  // namespace

namespace {

TEST_F(HomeScreenTest, SkipAdsBadgeCountdownRestartsInsteadOfRunningTwice) {
    BootToHome();
    GameConfig& config = *GameConfig::instance;
    const engine::DateTime now = engine::Clock::Device().Now();
    config.endSkipAdsTime = now.AddSeconds(10);
    Home()->CheckRemainSkipAdsTime();
    h.Advance(5.0f);
    ASSERT_TRUE(Shown(Home()->skipAdsHolder));
    // Frames do not move the device clock, so a full 30 s remain at the next call and 7 s later
    // the text reads 00:23. By then 12 s have run since the first call, past the end of its 10 s
    // countdown.
    config.endSkipAdsTime = now.AddSeconds(30);  // more ad-free time bought
    Home()->CheckRemainSkipAdsTime();
    h.Advance(7.0f);
    EXPECT_TRUE(Shown(Home()->skipAdsHolder)) << "the first countdown would have ended here and hidden the badge";
    EXPECT_EQ(Home()->skipAdsTimeCount->text(), "00:23");
    // 7 + 24 = 31 s since the restart, one more than the 30 s bought.
    h.Advance(24.0f);
    EXPECT_FALSE(Shown(Home()->skipAdsHolder));
}

}  // namespace

namespace {

TEST_F(HomeScreenTest, HoldingASevenDayPassOffersOnlyTheThirtyDayPanel) {
    BootToHome();
    GameConfig::instance->triggerPopCapping = 0;
    const int today = GameConst::DaysSince1970(engine::Clock::Device().Now());
    // The entry already in the list is changed in place. The pass runs from today's day number to
    // seven days on, which rules out the 3-day and 7-day panels.
    for (VipInfo& vip : Data().listVipInfo)
        if (vip.viptype == VipType::VIP7) {
            vip.timeSub = today;
            vip.timeEnd = today + 7;
        }
    PopupTriggerPack* pack = Home()->popupTriggerPack.get();
    Home()->OpenPopupTriggerPack();
    h.Frames(1);
    ASSERT_TRUE(Shown(pack->popupGO));
    EXPECT_TRUE(pack->popGo30->activeSelf());
    EXPECT_FALSE(pack->popGo3->activeSelf() || pack->popGo7->activeSelf());
    pack->Hide();
    h.AdvanceClock(1);
    // The capping is 0, so what keeps the popup shut is that the 30-day panel has had its turn and
    // the running pass rules out the others.
    Home()->OpenPopupTriggerPack();
    h.Frames(1);
    EXPECT_FALSE(Shown(pack->popupGO)) << "each panel once a run";
}

TEST_F(HomeScreenTest, LimitedOfferWithinItsCappingOpensNothingAndTriesNoPack) {
    BootToHome();
    GameConfig& config = *GameConfig::instance;
    // Takes the daily reward out of the choice, which would otherwise come before the limited
    // offer.
    config.canPopDailyReward = false;
    config.isAllowLimitedOffer = true;
    config.isOnLimitedOffer = true;
    config.isShownStarterPack = false;
    Data().isStarterPackFirstOpen = true;  // the pack case would apply after this one
    Home()->timeNow = engine::DateTime::FromParts(2026, 1, 10, 12);
    // 200 s ago is inside the capping and the 301 s used further down is past it. The first call
    // opens nothing at all: an offer held back by its capping ends the choice instead of passing
    // it on to the starter pack.
    config.lastLimitedOfferTrigger = Home()->timeNow.AddSeconds(-200);
    Home()->CheckPopupStarterPack();
    h.Frames(1);
    EXPECT_FALSE(Shown(Home()->popupLimitedOffer->popupGO));
    EXPECT_FALSE(Shown(Home()->popupStarterPack->popupGO));
    EXPECT_FALSE(config.isShownStarterPack);

    config.lastLimitedOfferTrigger = Home()->timeNow.AddSeconds(-301);
    Home()->CheckPopupStarterPack();
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupLimitedOffer->popupGO));
    // The stamp is taken from the screen's own time, so the next capping counts from this opening.
    EXPECT_EQ(config.lastLimitedOfferTrigger, Home()->timeNow);
}

TEST_F(HomeScreenTest, StarterPackOnceARunBeforeAnyLevelWhenOnline) {
    BootToHome();
    GameConfig& config = *GameConfig::instance;
    config.canPopDailyReward = false;
    config.isShownStarterPack = false;
    // After a played level the VIP offer would take the turn of the starter pack.
    config.isPlayedGame = false;
    Data().isStarterPackFirstOpen = true;
    engine::Reachability::SetOnline(false);
    Home()->CheckPopupStarterPack();
    h.Frames(1);
    EXPECT_FALSE(Shown(Home()->popupStarterPack->popupGO));
    EXPECT_FALSE(Shown(Home()->popupNoInternet->popupGO)) << "the automatic choice never asks for a connection";
    // The offline attempt must not use up the one showing of the run, or the call after
    // reconnecting would open nothing.
    EXPECT_FALSE(config.isShownStarterPack);
    engine::Reachability::SetOnline(true);
    Home()->CheckPopupStarterPack();
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupStarterPack->popupGO));
    EXPECT_TRUE(config.isShownStarterPack);
}

}  // namespace
