#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "foundation/VipInfo.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedShareSheet.h"
#include "screens/home/FormHome.h"
#include "screens/common/UnlockSpin_Formatter.h"
#include "screens/home/PopupTicketRewards.h"
#include "support/GameHarness.h"

namespace {

const std::string HOME = "HomeCanvas/FormHome/";

bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The home screen of the headless game; each test sets the record and the device date, then starts a
// new visit so the start routine computes the badges and buttons from them.
class HomeBadgesTest : public testing::Test {
protected:
    void SetUp() override {
        share = std::make_shared<platform::ScriptedShareSheet>();
        platform::PlatformServices::SetShareSheet(share);
        h.Start("Home");
        // The home clock from the device clock's stand-in, as on a player's desktop.
        engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING,
                              "\"" + std::string(platform::PlatformServices::NETWORK_TIME_DEVICE) + "\"");
        h.Advance(1.0f);
    }
    void TearDown() override {
        engine::Reachability::SetOnline(true);
        h.Stop();
        platform::PlatformServices::UseLocal();
    }
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    FormHome& Home() { return *UIManager::instance->formHome; }
    bool Shown(const std::string& path) { return Active(h.Find(HOME + path)); }
    // A new visit of the home screen; `settle` seconds of it run.
    void Visit(float settle = 0.8f) {
        engine::Ref<engine::GameObject> old(h.Find("HomeCanvas"));
        Home().ReloadSceneHome();
        h.Frames(3);
        // The old screen is gone (its address may be reused by the new one).
        ASSERT_FALSE(old);
        ASSERT_NE(h.Find("HomeCanvas"), nullptr);
        h.Advance(settle);
    }

    GameHarness h;
    std::shared_ptr<platform::ScriptedShareSheet> share;
};

struct SpinCase {
    int level, last, current, target;
    bool shown, badge;
    const char *first, *final;
    float firstFill;
    int lastAfter;
};

TEST_F(HomeBadgesTest, SpinGaugeAnimatesOnlyTheNewProgressAndTheBadgeShowsAtTheTarget) {
    const SpinCase cases[] = {
        {5, 7, 10, 10, true, true, "7/10", "10/10", 0.7f, 10},
        {5, 3, 12, 10, true, true, "3/10", "10/10", 0.3f, 10},  // past a lowered target: stops at the target
        {5, 4, 4, 10, true, false, "4/10", "4/10", 0.4f, 4},
        {5, 0, 2, 0, true, true, "0/1", "1/1", 0.0f, 1},  // a target of 0 divides nothing by zero
        {1, 0, 9, 10, false, false, "", "", 0.0f, 0},     // level number 2: no wheel yet
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " progress " + std::to_string(c.last) + "->" +
                     std::to_string(c.current) + " of " + std::to_string(c.target));
        Data().level = c.level;
        Data().lastSpinProgress = c.last;
        Data().currentSpinProgress = c.current;
        Config().spinTarget = c.target;
        Visit(0.0f);
        h.Frames(2);
        ASSERT_EQ(Shown("LeftColumn/Spin"), c.shown);
        if (!c.shown) continue;
        // The gauge starts from what it showed last (a frame or two of its count may have run).
        const std::string first = h.ReadText(HOME + "LeftColumn/Spin/Gauge/Text");
        EXPECT_EQ(first.substr(first.find('/')), std::string(c.first).substr(std::string(c.first).find('/')));
        EXPECT_LE(std::stoi(first) - std::stoi(c.first), 1) << first;
        EXPECT_NEAR(Home().spinProgressFill->fillAmount, c.firstFill, 0.11f);
        EXPECT_EQ(Shown("LeftColumn/Spin/Noti"), c.badge);
        EXPECT_EQ(Data().lastSpinProgress, c.lastAfter) << "stored at once";
        h.Advance(0.6f);
        EXPECT_EQ(h.ReadText(HOME + "LeftColumn/Spin/Gauge/Text"), c.final);
        EXPECT_TRUE(std::isfinite(Home().spinProgressFill->fillAmount));
    }
}

TEST_F(HomeBadgesTest, TappingTheWheelBeforeItsTargetTellsHowManyLevelsAreLeft) {
    // Below level number 3 the wheel's group is hidden; its opener still tells the unlock level.
    Data().level = 1;
    Visit();
    Home().OpenPopupSpin();
    EXPECT_EQ(Home().spinInforText->localizedTmp->text(), "Unlocks at level 3");

    Data().level = 5;
    Data().lastSpinProgress = Data().currentSpinProgress = 7;
    Config().spinTarget = 10;
    Visit();
    ASSERT_TRUE(h.Click(HOME + "LeftColumn/Spin"));
    h.Frames(1);
    EXPECT_EQ(h.ReadText(HOME + "LeftColumn/Spin/SpinInfor/Text"), "Win 3 more levels to spin");
}

TEST_F(HomeBadgesTest, TheVipBadgeShowsWhileAPassHasDaysToClaim) {
    Visit();
    EXPECT_FALSE(Shown("RightColumn/Vip/Noti"));
    const int today = GameConst::DaysSince1970(engine::Clock::Device().Now());
    for (VipInfo& vip : Data().listVipInfo)
        if (vip.viptype == VipType::VIP3) {
            vip.timeSub = today;
            vip.timeEnd = today + 3;
            vip.dayClaimed = 0;
        }
    Visit();
    EXPECT_TRUE(Shown("RightColumn/Vip/Noti"));
}

struct EventDayCase {
    int day;
    bool tournament, race;
};

// The tournament runs on odd days of the month and the race on even days; an idle event's button hides
// on the other's days.
TEST_F(HomeBadgesTest, EventButtonsFollowTheParityOfTheDay) {
    Data().level = 20;
    Config().canTournament = true;
    Config().lvUnlockEventTour = 5;
    Config().lvUnlockEventRace = 5;
    Config().tourStageLevels = {3, 6, 9};
    const EventDayCase cases[] = {{14, false, true}, {15, true, false}, {30, false, true}, {1, true, false}};
    for (const EventDayCase& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        h.clock().SetLocal(2026, 3, c.day, 12);
        Visit();
        EXPECT_EQ(Shown("LeftColumn/Tournament"), c.tournament);
        EXPECT_EQ(Shown("Race"), c.race);
    }
    // A finished race stays hidden for the rest of its day, and offline an idle event shows nothing.
    Data().isFinishRace = true;
    h.clock().SetLocal(2026, 3, 14, 12);
    Visit();
    EXPECT_FALSE(Shown("Race"));
    Data().isFinishRace = false;
    engine::Reachability::SetOnline(false);
    Visit();
    EXPECT_FALSE(Shown("Race"));
}

TEST_F(HomeBadgesTest, ARunningEventKeepsItsButtonOnAnyDayAndMarksItsEnd) {
    Data().level = 20;
    Data().isStartRace = true;
    h.clock().SetLocal(2026, 3, 15, 12);
    Data().raceEndTime = GameConst::MinuteNow() + 30;
    Visit();
    EXPECT_TRUE(Shown("Race")) << "started on the 14th, still running on the 15th";
    EXPECT_EQ(Home().cgRaceStatus->alpha, 0.0f);
    Data().raceEndTime = GameConst::MinuteNow();
    Visit();
    EXPECT_EQ(Home().cgRaceStatus->alpha, 1.0f) << "its end marker once the minute is reached";
}

TEST_F(HomeBadgesTest, TheLimitedOfferOpensATwoHourWindowOnceArmed) {
    Config().isAllowLimitedOffer = true;
    Data().preStartLimitedOffer = true;
    Data().limitedOfferResetTime = 0;
    Data().newLimitedTest = 0;
    Visit(4.0f);  // the clock, then the limited offer 3 s later
    ASSERT_TRUE(Home().isTakenTime);
    EXPECT_TRUE(Shown("LimitedOffer"));
    EXPECT_TRUE(Config().isOnLimitedOffer);
    EXPECT_FALSE(Data().preStartLimitedOffer);
    EXPECT_FALSE(Data().canStartLimitedOffer);
    const engine::DateTime now = Home().timeNow;
    EXPECT_NEAR(OleDate::ToDateTime(Data().newLimitedTest).SecondsSince(now), 2 * 3600, 2);
    EXPECT_NEAR(OleDate::ToDateTime(Data().limitedOfferResetTime).SecondsSince(now), 10 * 3600, 2);
    EXPECT_EQ(DataManager::instance->LastWritten().newLimitedTest, Data().newLimitedTest) << "the window is saved";
    const std::string shown = h.ReadText(HOME + "LimitedOffer/Time");
    EXPECT_EQ(shown.substr(0, 4), "01:5");

    // Not armed again: once the window is over, the next visit shows no button.
    Data().newLimitedTest = OleDate::FromDateTime(now.AddSeconds(-1));
    Visit(4.0f);
    EXPECT_FALSE(Shown("LimitedOffer"));
    EXPECT_FALSE(Config().isOnLimitedOffer);
}

TEST_F(HomeBadgesTest, TheLimitedOfferCountdownShowsEachLastSecondThenHides) {
    Config().isAllowLimitedOffer = true;
    Visit(4.0f);
    Home().timeNow = engine::Clock::Device().Now();
    Data().newLimitedTest = OleDate::FromDateTime(Home().timeNow.AddSeconds(2));
    Data().isLimitedOffer1 = Data().isLimitedOffer2 = Data().isLimitedOffer3 = false;
    Home().CheckLimitedOffer();
    h.Frames(1);
    EXPECT_TRUE(Shown("LimitedOffer"));
    EXPECT_EQ(h.ReadText(HOME + "LimitedOffer/Time"), "00:00:01");
    h.Advance(1.0f);
    EXPECT_EQ(h.ReadText(HOME + "LimitedOffer/Time"), "00:00:00");
    EXPECT_TRUE(Config().isOnLimitedOffer);
    h.Advance(1.0f);
    EXPECT_FALSE(Shown("LimitedOffer"));
    EXPECT_FALSE(Config().isOnLimitedOffer);

    // All three offers taken during a window: the button stays hidden for the rest of it.
    Data().newLimitedTest = OleDate::FromDateTime(Home().timeNow.AddSeconds(600));
    Data().isLimitedOffer1 = Data().isLimitedOffer2 = Data().isLimitedOffer3 = true;
    Home().CheckLimitedOffer();
    h.Frames(1);
    EXPECT_FALSE(Shown("LimitedOffer"));
    EXPECT_FALSE(Config().isOnLimitedOffer);
}

TEST_F(HomeBadgesTest, CountersWaitAQuarterPastASecondThenCountUpToTheBalance) {
    Data().ticket = 5;
    Visit();
    EXPECT_EQ(h.ReadText(HOME + "TopBar/Tickets/Count"), "5");
    Data().ticket = 9;
    Home().RefreshCounters(0);
    h.Advance(1.2f);
    EXPECT_EQ(h.ReadText(HOME + "TopBar/Tickets/Count"), "5") << "the count waits 1.25 s";
    h.Advance(0.6f);
    const int midway = std::stoi(h.ReadText(HOME + "TopBar/Tickets/Count"));
    EXPECT_GT(midway, 5);
    EXPECT_LT(midway, 9);
    h.Advance(1.0f);
    EXPECT_EQ(h.ReadText(HOME + "TopBar/Tickets/Count"), "9");
    // A counter that shows no number counts from 0.
    Home().homeTicketText->SetText("");
    Data().ticket = 2;
    Home().RefreshCounters(0);
    h.Advance(1.3f);
    EXPECT_LE(std::stoi(h.ReadText(HOME + "TopBar/Tickets/Count")), 2);
    h.Advance(1.2f);
    EXPECT_EQ(h.ReadText(HOME + "TopBar/Tickets/Count"), "2");
}

TEST_F(HomeBadgesTest, ANewSkipAdsOfferCountdownReplacesTheRunningOne) {
    Visit();
    const engine::DateTime now = GameManager::instance->GetTimeLocal();
    Config().endSkipAdsOfferTime = now;  // 0 s left: 00:00:00 for one second
    Home().CheckRemainSkipAdsOfferTime();
    h.Frames(1);
    EXPECT_TRUE(Shown("SkipAdsOfferHolder"));
    EXPECT_EQ(h.ReadText(HOME + "SkipAdsOfferHolder/Time"), "00:00:00");
    h.Advance(1.1f);
    EXPECT_FALSE(Shown("SkipAdsOfferHolder"));

    // A longer offer replaces a short one: the short one's end would hide the holder too soon.
    Config().endSkipAdsOfferTime = GameManager::instance->GetTimeLocal().AddSeconds(2);
    Home().CheckRemainSkipAdsOfferTime();
    h.Advance(1.0f);
    Config().endSkipAdsOfferTime = GameManager::instance->GetTimeLocal().AddSeconds(10);
    Home().CheckRemainSkipAdsOfferTime();
    h.Advance(4.0f);
    EXPECT_TRUE(Shown("SkipAdsOfferHolder"));
    h.Advance(7.5f);
    EXPECT_FALSE(Shown("SkipAdsOfferHolder"));
}

// The milestone flags hold five entries; a calendar with more milestone counts than flags reads the
// missing ones as unclaimed instead of reading past the list.
TEST_F(HomeBadgesTest, TheChallengeBadgeShowsOnAnUnclaimedMilestoneOnly) {
    Data().level = 10;
    Config().isCompleteCurrentDaily = true;
    Visit(3.0f);
    Data().allDailyChallengeStatus.assign(42, false);
    for (int i = 0; i < 5; ++i) Data().allDailyChallengeStatus[static_cast<size_t>(i)] = true;
    Data().allDailyChallengeRewardStatus = {true, false, false, false, false};
    Home().CheckDailyChallengeNoti();
    const bool onMilestone = Shown("RightColumn/DailyChallenge/Noti");
    Data().allDailyChallengeRewardStatus = {true, true, true, true, true};
    Home().CheckDailyChallengeNoti();
    EXPECT_FALSE(Shown("RightColumn/DailyChallenge/Noti")) << "every milestone claimed";
    Data().allDailyChallengeRewardStatus.resize(1);
    Home().CheckDailyChallengeNoti();
    EXPECT_EQ(Shown("RightColumn/DailyChallenge/Noti"), onMilestone);
}

TEST_F(HomeBadgesTest, ChestWidgetsKeepTheirIndexAndTargetsInRange) {
    Visit();
    engine::GameObject* bar = engine::GameObject::Create("TicketFill", h.Find("HomeCanvas")->transform());
    Home().ticketFill = bar->transform();
    Data().ticketRewardCount = 3;
    Data().ticketChestCountShow = 15;
    Home().ticketRewardTargets = {10, 20, 30};
    const struct {
        int chestId;
        float scale;
    } cases[] = {{0, 1.5f}, {1, 0.75f}, {2, 0.5f}, {9, 0.5f}, {-4, 1.5f}};
    for (const auto& c : cases) {
        Data().ticketChestId = c.chestId;
        Home().InitTicketProgress();
        EXPECT_NEAR(bar->transform()->localScale().x, c.scale, 1e-4) << "stage " << c.chestId;
    }
    Home().ticketRewardTargets = {0};
    Home().InitTicketProgress();
    EXPECT_TRUE(std::isfinite(bar->transform()->localScale().x)) << "a target of 0 fills nothing";

    // The chest's payout: twice its count, replacing a pending fly count.
    const int tickets = Data().ticket;
    GameManager::instance->ticketCount = 50;
    Home().OpenTicketChestReward();
    EXPECT_EQ(Data().ticket, tickets + 6);
    EXPECT_EQ(Data().ticketRewardCount, 0);
    EXPECT_EQ(GameManager::instance->ticketCount, 6);
    EXPECT_TRUE(GameManager::instance->canTicketFly);
}

TEST_F(HomeBadgesTest, TheShareButtonOpensTheShareSheetWithTheGamesLink) {
    Visit();
    ASSERT_TRUE(h.Click(HOME + "Share"));
    EXPECT_TRUE(share->Requests().empty()) << "the sheet opens a frame later";
    h.Frames(2);
    ASSERT_EQ(share->Requests().size(), 1u);
    EXPECT_EQ(share->Requests()[0].text, "Plankora share");
    EXPECT_EQ(share->Requests()[0].title, "Try plankora");
    EXPECT_EQ(share->Requests()[0].link, "https://plankora.example.invalid/share");
    h.Frames(2);
    EXPECT_TRUE(Active(h.Find("HomeCanvas"))) << "the result changes nothing";
}

TEST_F(HomeBadgesTest, TheEndlessTreasureButtonOpensItsPopupDuringItsWindow) {
    Data().level = 30;
    Config().levelStartEndlessTreasure = 10;
    Data().startedEndlessTreasure = false;
    Visit();
    ASSERT_TRUE(Shown("RightColumn/EndlessTreasure"));
    ASSERT_TRUE(h.Click(HOME + "RightColumn/EndlessTreasure"));
    h.Advance(0.4f);
    EXPECT_TRUE(Shown("Popups/PopupEndlessTreasure"));
}

TEST_F(HomeBadgesTest, TicketRewardsShowTheirRowsAndReturnToThePopupThatOpenedThem) {
    Visit();
    PopupTicketRewards& rewards = *Home().popupTicketReward;
    rewards.allTicketRewards = {0, 4};
    rewards.allSilverTicketRewards = {3, 0};
    rewards.SetupPopup(0);
    rewards.Show();
    h.Advance(0.4f);
    EXPECT_FALSE(Shown("Popups/PopupTicketRewards/Panel/Ticket"));
    ASSERT_TRUE(Shown("Popups/PopupTicketRewards/Panel/SilverTicket"));
    EXPECT_EQ(h.ReadText(HOME + "Popups/PopupTicketRewards/Panel/SilverTicket/Amount"), "x3");
    rewards.SetupPopup(7);  // an id past both tables shows neither row
    EXPECT_FALSE(Shown("Popups/PopupTicketRewards/Panel/Ticket"));
    EXPECT_FALSE(Shown("Popups/PopupTicketRewards/Panel/SilverTicket"));

    // Opened over the settings: its close shows them again and flies nothing.
    Home().OpenPopupSetting();
    h.Advance(0.4f);
    rewards.prevGO = h.Find(HOME + "Popups/PopupSetting");
    h.Find(HOME + "Popups/PopupSetting")->SetActive(false);
    GameManager::instance->ticketCount = 4;
    GameManager::instance->canTicketFly = true;
    ASSERT_TRUE(h.Click(HOME + "Popups/PopupTicketRewards/Panel/Claim"));
    EXPECT_FALSE(Shown("Popups/PopupTicketRewards"));
    EXPECT_TRUE(Shown("Popups/PopupSetting"));
    EXPECT_FALSE(rewards.prevGO);
    EXPECT_TRUE(GameManager::instance->canTicketFly) << "the pending tickets wait";

    // On its own: the pending tickets fly to the home counter.
    rewards.SetupPopup(1);
    rewards.Show();
    h.Advance(0.4f);
    ASSERT_TRUE(h.Click(HOME + "Popups/PopupTicketRewards/Panel/Claim"));
    EXPECT_FALSE(GameManager::instance->canTicketFly);
}

}  // namespace
