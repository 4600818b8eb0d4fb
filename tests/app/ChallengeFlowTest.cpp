#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengeLevelManager.h"
#include "challenge/ChallengeMoves.h"
#include "challenge/FormChallenge.h"
#include "challenge/PopupChallengeBooster.h"
#include "challenge/PopupChallengeLose.h"
#include "challenge/PopupDailyChallenge.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "platform/HttpNetworkTime.h"
#include "platform/AdServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedMediationService.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/home/FormHome.h"
#include "support/GameHarness.h"
#include "support/TestHttpServer.h"

namespace {

constexpr const char* CALENDAR = "HomeCanvas/FormHome/Popups/PopupDailyChallenge/Panel/";
constexpr const char* POPUPS = "ChallengeCanvas/Popups/";

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// The whole game, its home clock answered with 5 March 2024 (a Tuesday; the 1st was a Friday, so the
// 5th is cell 9), ads that finish at once and analytics recorded.
class ChallengeFlowTest : public testing::Test {
protected:
    void SetUp() override {
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->autoFinish = true;
        mediation->script.fill = true;
        platform::AdServices::SetMediation(mediation);
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::ReportingServices::SetAnalytics(analytics);
    }
    void TearDown() override {
        engine::Reachability::SetOnline(true);
        h.Stop();
    }

    // The Challenge scene opened on its own (the record's board 0).
    void StartChallenge() {
        h.Start("Challenge");
        engine::Settings::Set("build_flavour", "\"release\"");
        h.Advance(0.5f);
    }
    void BootToHome() {
        h.Start("Loading");
        engine::Settings::Set("build_flavour", "\"release\"");
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + server.Url("/") + "\"");
        ASSERT_TRUE(Until([&] { return Home() && Home()->isTakenTime; })) << "the home clock never came";
        h.Advance(4);  // the home screen's start checks
    }
    FormHome* Home() const {
        if (engine::SceneManager::GetActiveScene().name() != "Home") return nullptr;
        return UIManager::instance ? UIManager::instance->formHome.get() : nullptr;
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene().name(); }
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    // Frames until the condition holds; HTTP answers come in real time.
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            h.Advance(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The month's record: March 2024 with these cells won.
    void March(std::initializer_list<int> won) {
        Data().level = 10;
        Data().monthCount = 12;
        Data().allDailyChallengeStatus.assign(42, false);
        for (int cell : won) Data().allDailyChallengeStatus[static_cast<size_t>(cell)] = true;
        Data().allDailyChallengeUnlockStatus.assign(42, false);
        Data().allDailyChallengeRewardStatus.assign(5, false);
        Config().canPopDailyReward = false;  // no automatic popup over the calendar
        Config().isShownStarterPack = true;
    }
    void OpenCalendar() {
        ASSERT_TRUE(h.Click("HomeCanvas/FormHome/RightColumn/DailyChallenge"));
        h.Advance(1.5f);  // the bar and its claim; input is blocked meanwhile
        ASSERT_TRUE(Home()->popupDailyChallenge && Shown(Home()->popupDailyChallenge->popupGO));
    }
    void TapWorld(engine::Vector3 world) {
        engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        h.Tap({screen.x, screen.y});
    }
    void SolveBoard() {
        ChallengeLevel& level = *ChallengeLevelManager::instance->currentLevel;
        for (int moves = 0; moves < 400; ++moves) {
            auto move = NextChallengeMove(level);
            if (!move) return;
            TapWorld(move->screw->transform()->position());
            h.Advance(0.3f);
            TapWorld(move->hole->transform()->position());
            h.Advance(0.9f);
        }
        ADD_FAILURE() << "the board was not sorted";
    }
    int EventCount(const std::string& name) const { return static_cast<int>(analytics->Events(name).size()); }
    std::string Param(const std::string& event, size_t index) const {
        auto events = analytics->Events(event);
        if (events.empty() || index >= events.back().parameters.size()) return "";
        return events.back().parameters[index].ValueText();
    }

    TestHttpServer server{[](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.headers = {{"Date", "Tue, 05 Mar 2024 10:00:00 GMT"}};
        return reply;
    }};
    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    GameHarness h;
};

// Home, the calendar, today's challenge in its own scene, the win, home again: the third won day of
// the month reaches the first milestone, which pays once.
TEST_F(ChallengeFlowTest, TodaysChallengeIsPlayedInItsSceneAndItsWinPaysTheMilestone) {
    BootToHome();
    March({5, 6});
    Data().ticket = 4;
    Data().silverTicket = 0;
    OpenCalendar();
    EXPECT_EQ(Data().ticket, 4) << "two won days reach no milestone";
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "Play"));
    ASSERT_TRUE(Until([&] { return Active() == "Challenge" && FormChallenge::Current(); }));
    h.Advance(1);
    EXPECT_EQ(Data().currentDailyChallenge, 9);
    EXPECT_EQ(Config().dailyPlayDate, "202435");
    EXPECT_EQ(Param("daily_challenge_start", 0), "202435");
    ASSERT_TRUE(ChallengeLevelManager::instance && ChallengeLevelManager::instance->currentLevel);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeTut/Panel/Close")) << "the first challenge shows how";
    h.Advance(0.5f);

    SolveBoard();
    EXPECT_TRUE(ChallengeLevelManager::instance->isWin);
    h.Advance(2);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeWin/Panel/Continue"));
    EXPECT_EQ(EventCount("daily_challenge_complete"), 1);
    EXPECT_EQ(Param("daily_challenge_complete", 0), "202435");
    EXPECT_EQ(Param("daily_challenge_complete", 2), "0") << "no restart";
    EXPECT_TRUE(Data().allDailyChallengeStatus[9]);
    EXPECT_TRUE(Config().isCompleteCurrentDaily);

    ASSERT_TRUE(Until([&] { return Home() && Home()->isTakenTime; }));
    h.Advance(4);
    OpenCalendar();
    PopupDailyChallenge& calendar = *Home()->popupDailyChallenge;
    EXPECT_EQ(calendar.countWin, 3);
    EXPECT_TRUE(Data().allDailyChallengeRewardStatus[0]);
    EXPECT_EQ(Data().ticket, 4 + calendar.allTargetTicketRewards[0]);
    EXPECT_EQ(Data().silverTicket, calendar.allTargetSilverTicketRewards[0]);
    EXPECT_TRUE(Shown(calendar.doneBtn)) << "today is won";
    EXPECT_EQ(Param("ticket_earn", 0), "daily_challenge");
    const int tickets = Data().ticket;
    h.Advance(2.5f);  // the tokens fly to the counters, input blocked meanwhile
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "Close"));
    h.Advance(0.5f);
    EXPECT_FALSE(Shown(Home()->dailyChallengeNoti)) << "today is won and its milestone paid";
    OpenCalendar();
    EXPECT_EQ(Data().ticket, tickets) << "paid again on the next opening";
}

// Offline, the home screen answers a missing ticket with its no-internet popup: the shop never opened,
// so nothing may send the player back to the calendar when a shop closes later.
TEST_F(ChallengeFlowTest, AnOfflineTicketUnlockLeavesNoWayBackToTheCalendar) {
    BootToHome();
    March({});
    Data().ticket = 0;
    OpenCalendar();
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "Grid/Cell6"));  // the 2nd
    ASSERT_TRUE(Shown(Home()->popupDailyChallenge->stepHolder));
    engine::Reachability::SetOnline(false);
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "StepHolder/Ticket"));
    h.Advance(0.5f);
    EXPECT_FALSE(Shown(Home()->popupDailyChallenge->popupGO));
    EXPECT_FALSE(Home()->popupShopTicket->gameObject()->activeSelf());
    EXPECT_FALSE(Home()->popupShopTicket->prevGO);
    EXPECT_EQ(Data().ticket, 0);
    EXPECT_FALSE(Data().allDailyChallengeUnlockStatus[6]);

    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/Popups/PopupNoInternet/Panel/Ok"));
    engine::Reachability::SetOnline(true);
    Home()->OpenPopupShopTicket();
    h.Advance(0.5f);
    ASSERT_TRUE(Home()->popupShopTicket->gameObject()->activeSelf());
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/Popups/PopupShopTicket/Panel/Close"));
    h.Advance(0.5f);
    EXPECT_FALSE(Shown(Home()->popupDailyChallenge->popupGO)) << "the shop brought the calendar back";

    // Online, a missing ticket opens the shop, which returns to the calendar.
    OpenCalendar();
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "Grid/Cell6"));
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "StepHolder/Ticket"));
    h.Advance(0.5f);
    ASSERT_TRUE(Home()->popupShopTicket->gameObject()->activeSelf());
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/Popups/PopupShopTicket/Panel/Close"));
    h.Advance(0.5f);
    EXPECT_TRUE(Shown(Home()->popupDailyChallenge->popupGO));
}

// An earlier day opens for a watched ad and is played; an ad that is not there opens nothing.
class ChallengeAdUnlockTest : public ChallengeFlowTest, public testing::WithParamInterface<bool> {};

TEST_P(ChallengeAdUnlockTest, AnEarlierDayOpensForAWatchedAd) {
    const bool fill = GetParam();
    mediation->script.fill = fill;
    BootToHome();
    March({});
    OpenCalendar();
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "Grid/Cell7"));  // the 3rd
    ASSERT_TRUE(h.Click(std::string(CALENDAR) + "StepHolder/Ads"));
    Until([&] { return Active() == "Challenge"; }, 2);
    EXPECT_EQ(Data().allDailyChallengeUnlockStatus[7], fill);
    EXPECT_EQ(Active(), fill ? "Challenge" : "Home");
    if (!fill) return;
    EXPECT_EQ(Data().currentDailyChallenge, 7);
    EXPECT_EQ(Config().dailyPlayDate, "202433");
    EXPECT_FALSE(Config().isPlayCurrentDaily);
}

INSTANTIATE_TEST_SUITE_P(Fill, ChallengeAdUnlockTest, testing::Bool());

// Without a silver ticket the revive offer sends the player to the shop, which returns to it; nothing
// is spent and the revive is still there.
TEST_F(ChallengeFlowTest, AReviveWithoutASilverTicketGoesToTheShopAndBack) {
    StartChallenge();
    Data().silverTicket = 0;
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeTut/Panel/Close"));
    h.Advance(181);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeLose/Panel/Revive"));
    h.Advance(0.5f);
    FormChallenge& form = *FormChallenge::Current();
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeBooster/Panel/ReviveTicket"));
    h.Advance(0.5f);
    ASSERT_TRUE(form.popupShopTicket->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(form.popupChallengeBooster->popupGO));
    EXPECT_EQ(form.popupShopTicket->prevGO.get(), form.popupChallengeBooster->popupGO.get());
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupShopTicket/Panel/Close"));
    h.Advance(0.5f);
    EXPECT_TRUE(Shown(form.popupChallengeBooster->popupGO));
    EXPECT_EQ(Data().silverTicket, 0);
    EXPECT_FALSE(form.isLoseOnce);
    EXPECT_EQ(EventCount("daily_challenge_fail"), 1);

    // The ad revive: the ad finishes, 60 s more.
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeBooster/Panel/ReviveAds"));
    h.Advance(1);
    EXPECT_TRUE(form.isLoseOnce);
    EXPECT_FALSE(Shown(form.popupChallengeBooster->popupGO));
    EXPECT_EQ(form.timePerLevel - form.GetPlayTime(), form.currentDuration);
    EXPECT_NEAR(form.currentDuration, 59, 1);
    h.Advance(60);
    EXPECT_EQ(EventCount("daily_challenge_fail"), 2) << "the second loss is reported too";
    EXPECT_FALSE(Shown(form.popupChallengeLose->reviveGO));
}

// The screen's restart counts one retry however fast it is tapped twice; the lose popup's restart counts
// none. The next win reports the retries.
TEST_F(ChallengeFlowTest, TheRestartCountsOneRetryEvenTappedTwice) {
    StartChallenge();
    Data().isTutChallenge = true;
    Config().dailyRetry = 0;
    Config().isMkt = true;
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeTut/Panel/Close"));
    // Two presses that reach the button before the scene change covers the screen.
    auto* replay = h.Get<engine::Button>("ChallengeCanvas/HUD/BottomBar/Replay");
    ASSERT_NE(replay, nullptr);
    replay->Press();
    replay->Press();
    h.Advance(2);
    EXPECT_EQ(Active(), "Challenge");
    EXPECT_EQ(Config().dailyRetry, 1);

    h.Advance(181);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeLose/Panel/Revive"));
    h.Advance(0.3f);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeBooster/Panel/Close"));
    h.Advance(1.2f);
    ASSERT_TRUE(h.Click(std::string(POPUPS) + "PopupChallengeLose/Panel/Rechallenge"));
    h.Advance(2);
    EXPECT_EQ(Config().dailyRetry, 1) << "the lose popup's restart counted a retry";

    ASSERT_TRUE(h.Click("ChallengeCanvas/HUD/BottomBar/CheatWin"));
    h.Advance(2);
    EXPECT_EQ(Param("daily_challenge_complete", 2), "1");
}

}  // namespace
