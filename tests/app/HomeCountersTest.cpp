#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/ui/Image.h"
#include "foundation/GameConst.h"
#include "foundation/RewardTypes.h"
#include "foundation/VipInfo.h"
#include "meta/PopupSpin.h"

// The home screen's badges, gauges and counters as a visit shows them.

namespace {

// The VIP badge shows while some pass has a day to claim.
TEST_F(HomeTest, TheVipBadgeShowsWhileAPassHasADayToClaim) {
    for (VipType type : {VipType::NONE, VipType::VIP3, VipType::VIP7, VipType::VIP30}) {
        SCOPED_TRACE(static_cast<int>(type));
        const int today = GameConst::DaysSince1970(engine::Clock::Device().Now());
        for (VipInfo& vip : Data().listVipInfo) {
            const bool held = vip.viptype == type;
            vip.timeSub = held ? today - 1 : 0;
            vip.timeEnd = held ? today - 1 + vip.timeLong : 0;
            vip.dayClaimed = held ? 1 : 0;  // yesterday's day is claimed, today's is not
        }
        ASSERT_TRUE(Visit());
        EXPECT_EQ(Shown(Home()->vipNoti), type != VipType::NONE);
    }
}

// The wheel's gauge shows the progress last shown and counts up to the progress now, capped at the
// target; the badge shows at the target, and the progress is remembered at once.
TEST_F(HomeTest, TheSpinGaugeCountsUpToTheTargetAndRemembersWhatItShowed) {
    Config().spinTarget = 10;
    struct Case {
        int last, current;
        std::string from, to;
        bool badge;
    };
    for (const Case& c : {Case{7, 10, "7/10", "10/10", true}, Case{3, 12, "3/10", "10/10", true},
                          Case{2, 5, "2/10", "5/10", false}, Case{14, 14, "10/10", "10/10", true}}) {
        SCOPED_TRACE(c.from + " to " + c.to);
        Data().level = 2;
        Data().lastSpinProgress = c.last;
        Data().currentSpinProgress = c.current;
        ASSERT_TRUE(Visit());
        FormHome* home = Home();
        EXPECT_EQ(Data().lastSpinProgress, c.last == c.current ? c.last : std::min(c.current, 10));
        EXPECT_EQ(Shown(home->spinNoti), c.badge);
        h.Advance(0.6f);
        EXPECT_EQ(home->spinProgressText->text(), c.to);
        EXPECT_FLOAT_EQ(home->spinProgressFill->fillAmount, std::stof(c.to) / 10.0f);
    }
    // Right at the start of the count-up the gauge shows where it was.
    Data().lastSpinProgress = 7;
    Data().currentSpinProgress = 10;
    engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
    h.Frames(4);
    EXPECT_EQ(Home()->spinProgressText->text(), "7/10");
    EXPECT_NEAR(Home()->spinProgressFill->fillAmount, 0.7f, 0.02f);
}

// The wheel opens at its target; before that it says how many levels are left, and on the first two
// levels when it unlocks.
TEST_F(HomeTest, TheWheelOpensAtItsTargetAndOtherwiseSaysWhatIsLeft) {
    Config().spinTarget = 10;
    struct Case {
        int level, progress;
        const char* bubble;  // "" when the wheel opens
    };
    for (const Case& c : {Case{2, 10, ""}, Case{4, 12, ""}, Case{2, 7, "Win 3 more levels to spin"},
                          Case{3, 9, "Win 1 more level to spin"}}) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.progress));
        Data().level = c.level;
        Data().currentSpinProgress = c.progress;
        Data().lastSpinProgress = c.progress;
        ASSERT_TRUE(Visit());
        h.Advance(0.5f);
        ASSERT_TRUE(h.Click("HomeCanvas/FormHome/LeftColumn/Spin"));
        h.Frames(1);
        EXPECT_EQ(Shown(Home()->popupSpin->popupGO), !*c.bubble);
        if (!*c.bubble) {
            EXPECT_TRUE(Shown(Home()->popupSpin->spinNormal)) << "the free wheel";
            EXPECT_FALSE(Shown(Home()->popupSpin->spinIAP));
        } else {
            EXPECT_TRUE(Shown(Home()->spinInfor));
            EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/LeftColumn/Spin/SpinInfor/Text"), c.bubble);
            h.Tap({100, 1700});
            h.Frames(1);
            EXPECT_FALSE(Shown(Home()->spinInfor)) << "the next tap hides it";
        }
    }
}

// The challenge badge: shown from its level while today's challenge is not won, or when the month's
// wins sit exactly on a milestone whose reward is unclaimed. A challenge won earlier today still counts.
TEST_F(HomeTest, TheChallengeBadgeFollowsTodaysWinAndTheMilestones) {
    Config().dailyChallengeOpenLevel = 5;
    struct Case {
        const char* name;
        int level;
        bool wonToday;
        int wins;
        bool milestoneClaimed;
        bool badge;
    };
    for (const Case& c : {Case{"not won today", 4, false, 3, false, true},
                          Case{"below its level", 3, false, 3, false, false},
                          Case{"won, on an unclaimed milestone", 4, true, 7, false, true},
                          Case{"won, milestone claimed", 4, true, 7, true, false},
                          Case{"won, between milestones", 4, true, 6, false, false}}) {
        SCOPED_TRACE(c.name);
        const int today = GameConst::DayNumber(engine::Clock::Device().Now());
        Config().isCompleteCurrentDaily = false;
        Data().level = c.level;
        Data().currentDailyChallengeDay = c.wonToday ? today : today - 1;  // the day of the last win
        Data().allDailyChallengeStatus.assign(42, false);
        for (int i = 0; i < c.wins; ++i) Data().allDailyChallengeStatus[i] = true;
        Data().allDailyChallengeRewardStatus.assign(5, false);
        Data().allDailyChallengeRewardStatus[1] = c.milestoneClaimed;  // the milestone of 7 wins
        ASSERT_TRUE(Visit());
        h.Advance(2.2f);
        EXPECT_EQ(Shown(Home()->dailyChallengeNoti), c.badge);
        if (c.level >= 4) {
            EXPECT_EQ(Config().isCompleteCurrentDaily, c.wonToday) << "a win earlier today counts";
        }
    }
    // Won in this run: the day is stored for the next start.
    const int today = GameConst::DayNumber(engine::Clock::Device().Now());
    Config().isCompleteCurrentDaily = true;
    Data().currentDailyChallengeDay = today - 3;
    ASSERT_TRUE(Visit());
    h.Advance(2.2f);
    EXPECT_EQ(Data().currentDailyChallengeDay, today);
}

// A counter counts from the number it shows to the balance, starting 1.25 s after the grant's tokens
// set off and taking one second.
TEST_F(HomeTest, ACounterCountsFromWhatItShowsAfterTheTokensSetOff) {
    ASSERT_TRUE(Visit());
    h.Advance(4.0f);
    FormHome* home = Home();
    home->homeTicketText->SetText("100");
    Data().ticket = 100;
    GameManager* game = GameManager::instance.get();
    game->AddRewardList({{RewardType::TICKET, 8}}, "daily_reward");
    game->SetupTicketRouteDefault(home->ticketIcon.get());
    game->AutoFly();
    h.Advance(1.2f);
    EXPECT_EQ(home->homeTicketText->text(), "100") << "waits for the tokens";
    h.Advance(0.6f);
    const int mid = std::atoi(home->homeTicketText->text().c_str());
    EXPECT_GE(mid, 101) << "counting";
    EXPECT_LE(mid, 107) << "from the shown number, over a second";
    h.Advance(0.6f);
    EXPECT_EQ(home->homeTicketText->text(), "108");
}

// A visit starts with the three counters showing the balances, and no skin badge while no skin waits
// to be taken (no card of the skin shop is in that state yet).
TEST_F(HomeTest, AVisitShowsTheBalancesAndNoSkinBadgeWhileNoSkinWaits) {
    Data().ticket = 37;
    Data().silverTicket = 5;
    Data().goldenScrew = 12;
    ASSERT_TRUE(Visit());
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/TopBar/Tickets/Count"), "37");
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/TopBar/SilverTickets/Count"), "5");
    EXPECT_EQ(h.ReadText("HomeCanvas/FormHome/TopBar/GoldenScrews/Count"), "12");
    EXPECT_FALSE(Shown(Home()->skinNoti));
}

}  // namespace
