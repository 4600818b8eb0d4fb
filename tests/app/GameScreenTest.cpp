/*
 * Drives the game screen inside a test harness and checks what winning, losing, boosters and
 * popups do to the form, the save and the reported events. Typically Play loads a level at step 1
 * or 2, harness.Advance runs simulated time, Click and ReadText work on scene paths, and Count and
 * Last look up logged events. Step 2 opens under a warning that holds the board, so tests that
 * play it go through PassWarning or wait the warning out first. Form, Save and Config are shared
 * state, so values set through them must be in place before the step that reads them.
 * Parameterised suites and formatter checks cover the tables of cases.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/GamePlay.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "board/UndoManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/BoosterManager.h"
#include "foundation/GameConst.h"
#include "foundation/PrefKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/RealtimeDatabase.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/prefs/Settings.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "screens/common/PopupShopTicketBase.h"
#include "platform/AdServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedMediationService.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupLose.h"
#include "screens/game/PopupWin.h"
#include "support/BoardPlay.h"
#include "platform/RemoteConfig.h"
#include "support/GameHarness.h"
#include "GameScreenFixture.h"

namespace {

// ---- Winning ----

TEST_F(GameScreenTest, WinningStepOneLeadsToStepTwoBehindTheWarning) {
    // Play takes the level's save index, whether to start at step 2 and, optionally, the golden
    // screw balance. Index 0 is shown to the player as "Level 1".
    Play(0, false);
    EXPECT_EQ(Form().timePerLevel, 60);
    EXPECT_EQ(TimeText(), "00:59") << "60 s, running since the step started";
    EXPECT_TRUE(Active(Form().normHolder));
    EXPECT_FALSE(Active(Form().hardHolder));
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/LevelBar/Caption/LevelText"), "Level 1");
    harness.Advance(5.0f, DT);
    // The canvas identifies the loaded scene: while Find still returns this one the step has not
    // changed, and AwaitSceneChange waits for it to be replaced.
    engine::Ref<engine::GameObject> step1(harness.Find("GameCanvas"));

    LevelManager::instance->Victory();
    EXPECT_TRUE(Active(Form().winGO));
    EXPECT_TRUE(Form().isBlockPlay);
    EXPECT_TRUE(Save().isNextLevel);
    // The tolerance of one second is needed because the count-down moves in whole seconds, while
    // the frames add up to about 5 s.
    EXPECT_NEAR(Save().easyDuration, 5, 1);
    EXPECT_EQ(Save().easyRetry, 0);
    harness.Advance(1.9f, DT);
    EXPECT_EQ(harness.Find("GameCanvas"), step1) << "the win effects show for 2 s first";
    AwaitSceneChange(step1);

    // Step 2: the hard decoration, the gate closed and no count-down until the warning has closed.
    EXPECT_TRUE(Active(Form().hardHolder));
    EXPECT_FALSE(Active(Form().normHolder));
    EXPECT_TRUE(Form().isBlockPlay);
    // IsActive asks whether a count-down exists at all, IsPlaying whether it is running. Here none
    // has been created yet, which differs from the paused state that other tests check.
    EXPECT_FALSE(Form().countTween.IsActive());
    PassWarning();
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    // timeFullPlay counts the full count-downs started in this step. It is 1 again after the scene
    // change, so step 1's count-down is not carried over.
    EXPECT_EQ(Form().timeFullPlay, 1);
    int limit = ExpectedStep2Time(0);
    EXPECT_EQ(Form().timePerLevel, limit);
    harness.Advance(2.0f, DT);
    EXPECT_NEAR(Form().currentDuration, limit - 2, 1);
}

TEST_F(GameScreenTest, LevelOnePlayedByTapsThroughBothStepsAndTheWinPopup) {
    Play(0, false);
    PlayBoardSolution(90);
    engine::Ref<engine::GameObject> step1(harness.Find("GameCanvas"));
    AwaitSceneChange(step1);
    ASSERT_TRUE(Save().isNextLevel);
    // A short run inside the warning, before it is waited out, so the new scene is up and its
    // popup is showing when PassWarning takes over.
    harness.Advance(0.3f, DT);
    // Taps during the warning do nothing; the board is played once it has closed.
    PassWarning();
    PlayBoardSolution(90);
    harness.Advance(2.5f, DT);
    ASSERT_TRUE(Shown("PopupWin"));
    EXPECT_EQ(Save().level, 1);
    engine::Ref<engine::GameObject> won(harness.Find("GameCanvas"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupWin/Panel/Continue"));
    AwaitSceneChange(won);
    // The win raised the save index from 0 to 1, so the new scene must hold the step 1 board at
    // index 1, which the level bar shows as "Level 2".
    EXPECT_EQ(Level::Instance->boardName, LevelDataScriptable::Stage(LevelStepType::Step1).allLevels[1].level);
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/LevelBar/Caption/LevelText"), "Level 2");
}

// One won level and what its win must bring. The flags are expectations, not settings: the test
// gives each case the same ad supply and clock.
struct WinCase {
    int level;             // index of the level being won
    bool chest;            // its continue opens the level chest
    bool interstitial;     // "inter_win" before the popup
};

class WinStepTwoTest : public GameScreenTest, public testing::WithParamInterface<WinCase> {};

// Starts directly in step 2 and wins it, then follows the popup, the optional interstitial and the
// optional chest through to step 1 of the next level.
TEST_P(WinStepTwoTest, ShowsTheTimeOverBothStepsThenLeadsOn) {
    const WinCase c = GetParam();
    mediation->script.fill = true;
    Play(c.level, true);
    // Step 1 is skipped here, so its played time is planted by hand. The 10 s played below then
    // make a total of 30 + 10 = 40.
    Save().easyDuration = 30;
    PassWarning();
    harness.Advance(10.0f, DT);
    // This moves the clock without running frames, so the 120 s satisfy the spacing between ads
    // but do not count as played time: the duration checked below stays near 40.
    harness.AdvanceClock(120);  // the last rewarded ad is long ago

    LevelManager::instance->Victory();
    // The save moves on at the victory itself, before the popup shows, so the progress does not
    // depend on the player pressing Continue.
    EXPECT_EQ(Save().level, c.level + 1);
    EXPECT_FALSE(Save().isNextLevel);
    // The two advances bracket the 2 s of win effects: at 1.9 s the popup must still be absent, at
    // 2.2 s it must be there.
    harness.Advance(1.9f, DT);
    EXPECT_FALSE(Shown("PopupWin"));
    harness.Advance(0.3f, DT);
    ASSERT_TRUE(Shown("PopupWin"));
    EXPECT_EQ(Count("interstitial|inter_win"), c.interstitial ? 1 : 0);

    int duration = Form().GetDuration();
    EXPECT_NEAR(duration, 40, 1) << "30 s of step 1 and 10 s of step 2";
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupWin/Panel/TimeRow/Result"),
              "Time " + PopupWin::ConvertTimeToString(duration));
    EXPECT_FALSE(UIManager::IsInputBlocked());

    engine::Ref<engine::GameObject> won(harness.Find("GameCanvas"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupWin/Panel/Continue"));
    harness.Advance(0.2f, DT);
    if (c.chest) {
        ASSERT_TRUE(Shown("PopupLevelChest"));
        EXPECT_FALSE(Active(Form().winGO));
        harness.Advance(0.6f, DT);  // the chest's bar fills before its continue shows
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLevelChest/Panel/Continue"));
    }
    AwaitSceneChange(won);
    EXPECT_FALSE(Save().isNextLevel);
    // Two is added because the win raised the index by one and the label counts from 1: winning
    // index 2 leads to index 3, shown as "Level 4".
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/LevelBar/Caption/LevelText"), "Level " + std::to_string(c.level + 2));
    EXPECT_TRUE(Active(Form().normHolder));
}

// Index 2 brings the chest without an ad and index 3 brings both, so the two rules are checked
// apart from each other as well as together.
INSTANTIATE_TEST_SUITE_P(Levels, WinStepTwoTest,
                         testing::Values(WinCase{0, false, false}, WinCase{1, false, false}, WinCase{2, true, false},
                                         WinCase{3, true, true}));

// ---- Losing on time ----

TEST_F(GameScreenTest, TimeRevivesCostFortySixtyNinetyThenNoneIsOffered) {
    Play(0, false, 1000);
    const int prices[] = {40, 60, 90};
    int balance = 1000;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("revive " + std::to_string(i + 1));
        // The limit and each revive are 60 s long. The extra half second carries the run past the
        // last tick, so the popup has opened.
        harness.Advance(60.5f, DT);
        ASSERT_TRUE(Shown("PopupLose"));
        EXPECT_TRUE(Form().isBlockPlay);
        EXPECT_EQ(harness.ReadText(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn/Price/Value"), std::to_string(prices[i]));
        EXPECT_EQ(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO/AdsBtn")), i == 0) << "an ad only first";
        EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO/SkipAdsBtn")));
        EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/RechallengeBtn")));
        // The way out stays hidden for 2 s while a revive is on offer, so 2.1 s is just past that
        // delay. On the last loss it shows without any wait.
        harness.Advance(2.1f, DT);
        EXPECT_TRUE(Active(harness.Find(POPUPS + "PopupLose/Panel/RechallengeBtn"))) << "2 s after the popup";

        ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn"));
        harness.Frames(2, DT);
        balance -= prices[i];
        EXPECT_EQ(Save().goldenScrew, balance);
        EXPECT_EQ(Last("golden_screw_spend"), "golden_screw_spend|lose_time|1|1|" + std::to_string(prices[i]));
        EXPECT_FALSE(Shown("PopupLose"));
        EXPECT_FALSE(Form().isBlockPlay);
        EXPECT_EQ(Form().timeRevive, i + 1);
        EXPECT_NEAR(Form().currentDuration, 60, 1) << "a revive gives 60 s";
    }
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO"))) << "no fourth revive";
    EXPECT_TRUE(Active(harness.Find(POPUPS + "PopupLose/Panel/RechallengeBtn"))) << "the way out at once";
    // Running out of time is not yet a reported failure. GiveUpTest shows level_fail being sent
    // once the player leaves through one of the popup's buttons.
    EXPECT_EQ(Count("level_fail"), 0);
    // One full count-down of 60 s plus three revives of 60 s, with nothing left on the clock,
    // makes 240 s.
    EXPECT_EQ(Form().GetTimePlay(), 60 + 3 * 60);
}

// A balance of 10 cannot pay the first price of 40, so the gold button leads to the shop instead,
// and closing the shop must bring the same loss back.
TEST_F(GameScreenTest, TimeReviveWithoutGoldenScrewsOpensTheShopAndComesBack) {
    Play(1, true, 10);
    PassWarning();
    harness.Advance(static_cast<float>(Form().timePerLevel) + 0.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    harness.Advance(2.1f, DT);
    EXPECT_EQ(Count("battle_pass_check"), 1);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn"));
    harness.Frames(2, DT);
    EXPECT_EQ(Save().goldenScrew, 10) << "nothing is charged";
    EXPECT_FALSE(Shown("PopupLose"));
    ASSERT_TRUE(Shown("PopupShopTicket"));
    // Two flags steer the shop: isGoldenScrew picks the section to show and is cleared by the
    // opening, while isPrevLose stays set so that closing returns to the lose popup.
    EXPECT_FALSE(Form().popupShopTicket->isGoldenScrew) << "used by the opening";
    EXPECT_TRUE(Active(harness.Find(POPUPS + "PopupShopTicket/Panel/Page/Viewport/Content/GoldenScrewHolder")));
    EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupShopTicket/Panel/Page/Viewport/Content/TicketHolder")));
    EXPECT_TRUE(Form().popupShopTicket->isPrevLose);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupShopTicket/Panel/Close"));
    // Long enough for the popup to return and for its 2 s delay on the way out to pass again. The
    // price is still 40 because no revive took place.
    harness.Advance(2.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn/Price/Value"), "40");
    EXPECT_TRUE(Active(harness.Find(POPUPS + "PopupLose/Panel/RechallengeBtn")));
    EXPECT_EQ(Count("battle_pass_check"), 1) << "coming back is not a new loss";
    EXPECT_TRUE(Form().isBlockPlay);
}

// Prices follow loseCount. A free revive leaves it at 1, so after two of them the next paid revive
// still costs 40 instead of 90.
TEST_F(GameScreenTest, FreeReviveDuringSkipAdsTimeKeepsThePrice) {
    Play(0, false, 1000);
    Config().canSkipAds = true;
    PopupLose* lose = Form().popupLose.get();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("free revive " + std::to_string(i + 1));
        harness.Advance(60.5f, DT);
        ASSERT_TRUE(Shown("PopupLose"));
        EXPECT_TRUE(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO/SkipAdsBtn")));
        EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn")));
        EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/GoldGO/AdsBtn")));
        harness.Advance(2.5f, DT);
        // With a free revive on offer the way out stays hidden even after the 2 s that reveal it
        // in the paid case.
        EXPECT_FALSE(Active(harness.Find(POPUPS + "PopupLose/Panel/RechallengeBtn")));
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/SkipAdsBtn"));
        harness.Frames(2, DT);
        EXPECT_EQ(lose->loseCount, 1);
        EXPECT_EQ(Save().goldenScrew, 1000);
        EXPECT_EQ(Last("booster_spend"), "booster_spend|revive|1|1");
        EXPECT_FALSE(Shown("PopupLose"));
        EXPECT_FALSE(Form().isBlockPlay);
    }
    // Ending the skip-ads time before the next loss makes the popup fall back to the paid button,
    // which is where the unchanged price can be read.
    Config().canSkipAds = false;
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn/Price/Value"), "40");
}

// fill decides whether the scripted mediation has an ad to show, revived is the outcome expected
// from that.
struct AdCase {
    bool fill;
    bool revived;
};

class RewardedReviveTest : public GameScreenTest, public testing::WithParamInterface<AdCase> {};

// A watched ad has the effects of a paid revive: loseCount goes from 1 to 2, the gate opens and 60
// s are given. Without an ad the popup, the gate and the counters must stay as they were, so the
// player can still choose something else.
TEST_P(RewardedReviveTest, RevivesOnlyWhenTheAdWasWatched) {
    const AdCase c = GetParam();
    mediation->script.fill = c.fill;
    Play(0, false, 0);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/AdsBtn"));
    harness.Advance(0.5f, DT);
    EXPECT_EQ(Count("rewarded|revive_time_lose"), c.fill ? 1 : 0) << "an ad is shown when one is there";
    PopupLose* lose = Form().popupLose.get();
    EXPECT_EQ(Shown("PopupLose"), !c.revived);
    EXPECT_EQ(lose->loseCount, c.revived ? 2 : 1);
    EXPECT_EQ(Form().timeRevive, c.revived ? 1 : 0);
    EXPECT_EQ(Form().isBlockPlay, !c.revived);
    EXPECT_EQ(Count("booster_spend|revive"), c.revived ? 1 : 0);
    if (c.revived) {
        EXPECT_NEAR(Form().currentDuration, 60, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedReviveTest, testing::Values(AdCase{true, true}, AdCase{false, false}));

struct GiveUpCase {
    int level;
    const char* button;      // on the lose popup
    const char* loseType;    // reported with level_fail
    const char* interstitial;  // placement shown on the way out, or ""
    const char* scene;       // where the player lands
};

class GiveUpTest : public GameScreenTest, public testing::WithParamInterface<GiveUpCase> {};

// Loses step 2 by time and leaves through the case's button, then checks the report, the ad on the
// way out and the scene reached.
TEST_P(GiveUpTest, ReportsTheLossAndLeavesTheLevelAtStepOne) {
    const GiveUpCase c = GetParam();
    mediation->script.fill = true;
    Play(c.level, true, 0);
    Config().cappingInter = 30;
    harness.AdvanceClock(120);  // the last interstitial is older than the capping
    PassWarning();
    // The limit runs out, then a further 2 s must pass before the way out appears. The 2.6 s cover
    // both with a margin.
    harness.Advance(static_cast<float>(Form().timePerLevel) + 2.6f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/" + c.button));
    harness.Frames(1, DT);
    std::string fail = Last("level_fail");
    // rfind with position 0 matches at the start of the text only. For index 3 the event has to
    // begin with "level_fail|4|2|", the level number counted from 1 followed by the step.
    EXPECT_EQ(fail.rfind("level_fail|" + std::to_string(c.level + 1) + "|2|", 0), 0u) << fail;
    EXPECT_NE(fail.find(std::string("|") + c.loseType), std::string::npos) << fail;
    // Reading the first character tells whether the case names a placement: an empty text yields
    // the terminator, which counts as false, so no interstitial is expected.
    EXPECT_EQ(Count("interstitial"), *c.interstitial ? 1 : 0);
    if (*c.interstitial) {
        EXPECT_EQ(Last("interstitial"), std::string("interstitial|") + c.interstitial);
    }
    harness.Advance(2.0f, DT);
    EXPECT_FALSE(Save().isNextLevel) << "a lost level restarts at step 1";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
    if (std::string(c.scene) == "Game") {
        EXPECT_TRUE(Active(Form().normHolder));
    }
}

// Indexes 3 and 4 run under the same ad supply and clock, yet only index 4 shows an interstitial.
// The pairs pin that border for both buttons.
INSTANTIATE_TEST_SUITE_P(
    Buttons, GiveUpTest,
    testing::Values(GiveUpCase{1, "RechallengeBtn", "lose_time", "", "Game"},
                    GiveUpCase{3, "RechallengeBtn", "lose_time", "", "Game"},
                    GiveUpCase{4, "RechallengeBtn", "lose_time", "rechallenge", "Game"},
                    GiveUpCase{3, "HomeBtn", "back_home", "", "Home"},
                    GiveUpCase{4, "HomeBtn", "back_home", "back_home", "Home"}));

TEST_F(GameScreenTest, SkipAdsBadgeFollowsTheLatestCheckOnly) {
    Play(0, false);
    // The extra half second keeps the remaining time away from a whole-second edge: one frame
    // later a little under 61.5 s are left, which reads "01:01", and 10 s on it reads "00:51".
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(61.5);
    Form().CheckRemainSkipAdsTime();
    harness.Frames(1, DT);
    EXPECT_TRUE(Active(Form().skipAdsHolder));
    EXPECT_FALSE(Active(Form().descGO));
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/SkipAdsHolder/Time"), "01:01");
    harness.Advance(10.0f, DT);
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/SkipAdsHolder/Time"), "00:51");
    // Another hour claimed: the badge restarts from the new end, the old count no longer hides it.
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(121.5);
    Form().CheckRemainSkipAdsTime();
    // The first end lay 51.5 s after this second check, so 60 s run past it. A count still
    // following the old end would have hidden the badge by now.
    harness.Advance(60.0f, DT);
    EXPECT_TRUE(Active(Form().skipAdsHolder));
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/SkipAdsHolder/Time"), "01:01");
    // 60 + 62 = 122 s since the second check, just past its end at 121.5 s, so the badge must be
    // gone.
    harness.Advance(62.0f, DT);
    EXPECT_FALSE(Active(Form().skipAdsHolder));
}

// ---- Counters ----

TEST_F(GameScreenTest, CountersRollToTheBalanceAfterTheTokensLand) {
    Play(0, false);
    struct Case {
        const char* shown;
        int balance;
    };
    // The second case starts from a text that is no number: the roll must cope with it and still
    // end on the balance.
    for (const Case& c : {Case{"5", 12}, Case{"abc", 3}}) {
        SCOPED_TRACE(c.shown);
        Form().goldenScrewText->SetText(c.shown);
        Save().goldenScrew = c.balance;
        Form().UpdateGoldenScrewTextRun();
        harness.Advance(1.2f, DT);
        EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/GoldenScrew/Value"), c.shown) << "waits for the landing";
        harness.Advance(0.3f, DT);
        // atoi gives 0 for a text without digits, so the comparison holds whether or not the roll
        // has begun. What it rules out is overshooting the balance.
        int mid = std::atoi(harness.ReadText("GameCanvas/HUD/TopBar/GoldenScrew/Value").c_str());
        EXPECT_LE(mid, c.balance);
        harness.Advance(0.6f, DT);
        EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/GoldenScrew/Value"), std::to_string(c.balance));
    }
}

// ---- Boosters ----

TEST_F(GameScreenTest, StartingTimeBonusCountsUpThenDownFromTheLongerTime) {
    Play(1, true);
    harness.Advance(0.6f, DT);
    ASSERT_TRUE(Shown("PopupWarning"));
    BoosterManager::GetInstance().bonusTime = 30;  // bought on the start-booster panel
    // Stepping frame by frame stops right at the warning's close, so the half second that follows
    // falls inside the bonus animation. The bound of 60 frames keeps a warning that never closes
    // from hanging the test.
    for (int i = 0; i < 60 && Shown("PopupWarning"); ++i) harness.Frames(1, DT);
    ASSERT_FALSE(Shown("PopupWarning"));
    const int limit = Form().timePerLevel;
    EXPECT_EQ(Count("booster_spend|starting_time"), 1);
    EXPECT_EQ(Count("silver_ticket_spend|starting_time"), 1);
    EXPECT_FALSE(Form().countTween.IsActive()) << "the bonus animation runs first";
    harness.Advance(0.5f, DT);
    // Counting up: between the step's limit and the limit with the bonus (mm:ss compares as text).
    EXPECT_GT(TimeText(), FormGame::ConvertTimeToString(limit));
    EXPECT_LT(TimeText(), FormGame::ConvertTimeToString(limit + 30));
    harness.Advance(1.5f, DT);
    ASSERT_TRUE(Form().countTween.IsPlaying());
    EXPECT_NEAR(Form().currentDuration, limit + 30, 1);
    harness.Advance(10.0f, DT);
    EXPECT_NEAR(Form().currentDuration, limit + 20, 1);
    // Played time is the full limit less what is left. With limit + 20 s on the clock that is
    // limit - (limit + 20) = -20, and it climbs to zero once the bonus is used up.
    EXPECT_NEAR(Form().GetTimePlay(), -20, 1) << "the bonus seconds are not played time";
    // The bonus sits in the booster manager, not in the form, so it is cleared here to keep it out
    // of steps started later.
    BoosterManager::GetInstance().bonusTime = 0;
}

// The count-down is created when the bonus animation ends, which here happens under the pause
// popup. It has to start paused, or time would run while the player is away.
TEST_F(GameScreenTest, PauseDuringTheBonusAnimationKeepsTheCountDownPaused) {
    Play(1, true);
    harness.Advance(0.6f, DT);
    BoosterManager::GetInstance().bonusTime = 30;
    harness.Advance(2.4f, DT);
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    // The previous test finds the count-down running 2 s after the warning closes, so 3 s are
    // enough for the animation to end behind the popup.
    harness.Advance(3.0f, DT);
    EXPECT_TRUE(Form().countTween.IsActive());
    EXPECT_FALSE(Form().countTween.IsPlaying()) << "paused under the pause popup";
    ASSERT_TRUE(harness.Click(POPUPS + "PopupPause/Panel/Continue"));
    harness.Advance(0.5f, DT);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_FALSE(Form().isBlockPlay);
    BoosterManager::GetInstance().bonusTime = 0;
}

// Each unscrew in a step costs one ticket more than the last, 1 + 2 + 3 = 6 in all, and each price
// has its own pay button.
TEST_F(GameScreenTest, UnscrewPricesRiseOneTwoThreeTicketsInAStep) {
    Play(0, false);
    int tickets = Save().ticket;
    const char* buttons[] = {"TicketClaimBtn", "TicketTwiceClaimBtn", "TicketThriceClaimBtn"};
    for (int price = 1; price <= 3; ++price) {
        SCOPED_TRACE("unscrew " + std::to_string(price));
        EXPECT_EQ(harness.ReadText("GameCanvas/HUD/Boosters/ScrewSlot/Screw/Price/Value"), std::to_string(price));
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/Boosters/ScrewSlot/Screw"));
        harness.Advance(0.4f, DT);
        ASSERT_TRUE(Shown("PopupBooster"));
        EXPECT_TRUE(Form().isBlockPlay);
        // Opening the booster popup pauses the count-down. It stays paused through the payment
        // until the screw is picked, so choosing does not cost time.
        EXPECT_FALSE(Form().countTween.IsPlaying());
        const std::string button = POPUPS + "PopupBooster/Panel/PaymentRow/" + buttons[price - 1];
        EXPECT_EQ(harness.ReadText(button + "/Price"), std::to_string(price));
        ASSERT_TRUE(harness.Click(button));
        harness.Advance(0.6f, DT);  // the pause between paying and the booster's effect
        tickets -= price;
        EXPECT_EQ(Save().ticket, tickets);
        EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/Ticket/Value"), std::to_string(tickets));
        EXPECT_FALSE(Shown("PopupBooster"));
        EXPECT_TRUE(GamePlay::instance->isDeleteScrew) << "the board waits for the pick";
        EXPECT_FALSE(Form().screwBtn->interactable);
        EXPECT_EQ(Active(Form().screwGO), price < 3) << "the third unscrew is the last of the step";
        // The pick: the board takes the screw out and hands back to the screen.
        GamePlay::instance->isDeleteScrew = false;
        // RemoveScrew ends the booster: it resumes the count-down and makes the screw button
        // usable again, which the next round's click depends on.
        Form().RemoveScrew();
        EXPECT_TRUE(Form().countTween.IsPlaying());
        EXPECT_TRUE(Form().screwBtn->interactable);
    }
    EXPECT_EQ(Last("booster_spend"), "booster_spend|screw|1|1");
}

// Buying a hint after a loss by time works as a way back into the step. Unlike a revive, it starts
// another full count-down, so timeFullPlay rises instead of timeRevive.
TEST_F(GameScreenTest, AHintBoughtOnTheLosePopupStartsANewFullCountDown) {
    Play(0, false);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/HintBtn"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupBooster/Panel/Ribbon/Title"), "Hint");
    int silver = Save().silverTicket;
    harness.Advance(0.4f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/PaymentRow/SilverTicketClaimBtn"));
    harness.Advance(0.6f, DT);
    EXPECT_EQ(Save().silverTicket, silver - 1);
    EXPECT_TRUE(Save().isOpenHint);
    EXPECT_FALSE(Shown("PopupLose")) << "the hint answers the loss";
    ASSERT_TRUE(Shown("PopupHint"));
    EXPECT_EQ(Form().timeFullPlay, 2);
    EXPECT_TRUE(Form().countTween.IsPlaying()) << "time runs while the hint shows";
    // Two gates are involved: the hint blocks the board through GamePlay, while the form's own
    // isBlockPlay is checked once the hint has closed.
    EXPECT_TRUE(GamePlay::instance->blockPlay) << "the hint holds the taps";
    harness.Advance(2.4f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupHint/Panel/Close"));
    harness.Frames(1, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    // The count-down restarted at 60 about half a second after the payment and kept running under
    // the hint for some 2.5 s, which leaves about 57.
    EXPECT_NEAR(Form().currentDuration, 57, 1);
}

// ---- Bomb losses ----

TEST_F(GameScreenTest, ABombLossStaysABombLossAfterTheBoosterPopup) {
    Play(1, true, 0);
    PassWarning();
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    Form().OpenPopupLoseByBomb(bomb);
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupLoseByBomb"));
    PopupLose* lose = Form().popupLoseByBomb.get();
    EXPECT_TRUE(lose->isLoseBomb);
    EXPECT_FALSE(Form().countTween.IsPlaying());
    harness.Advance(2.1f, DT);
    EXPECT_EQ(Count("battle_pass_check"), 1);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/HintBtn"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_FALSE(Shown("PopupLoseByBomb"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
    // Covers the popup's return and the 2 s wait before its way out can be clicked.
    harness.Advance(2.5f, DT);
    ASSERT_TRUE(Shown("PopupLoseByBomb"));
    EXPECT_TRUE(lose->isLoseBomb) << "coming back keeps the kind of loss";
    EXPECT_EQ(Count("battle_pass_check"), 1) << "and does not ask the battle pass again";

    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/RechallengeBtn"));
    harness.Frames(1, DT);
    EXPECT_NE(Last("level_fail").find("|lose_bomb"), std::string::npos) << Last("level_fail");
}

// The bomb revive needs a move to take back. When there is none, the order of effects matters: the
// undo has to be accepted before the ticket is charged or the bomb is told.
TEST_F(GameScreenTest, ABombReviveWhoseUndoIsRefusedChargesNothing) {
    Play(1, true, 0);
    PassWarning();
    ASSERT_FALSE(UndoManager::Ins()->CheckCanUndo()) << "no move made yet";
    std::vector<int> revived;
    // reviveBombItem is a static hook of the form, and this lambda records the amounts passed to
    // it. An empty list at the end shows that the bomb got nothing.
    FormGame::reviveBombItem = [&](engine::GameObject*, int amount) { revived.push_back(amount); };
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    Form().OpenPopupLoseByBomb(bomb);
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(Form().popupBooster->currentBoosterId, 7);
    int silver = Save().silverTicket;
    harness.Advance(0.4f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/PaymentRow/SilverTicketClaimBtn"));
    harness.Advance(0.6f, DT);
    EXPECT_EQ(Save().silverTicket, silver) << "nothing charged";
    EXPECT_TRUE(revived.empty());
    EXPECT_TRUE(Shown("PopupBooster"));
    EXPECT_TRUE(Form().isBlockPlay);
    // Calling it directly shows the refusal as a false return value, with isReviceBombTwice left
    // unset.
    EXPECT_FALSE(Form().ReviveBomb(0, bomb));
    EXPECT_FALSE(Form().isReviceBombTwice);
    // The lambda holds a reference to the local vector and the hook is static, so it must be
    // dropped before the vector goes out of scope.
    FormGame::reviveBombItem = nullptr;
}

// ---- Count-down faults ----

TEST_F(GameScreenTest, ANewCountDownReplacesTheOldOneAndDefeatsOnce) {
    Play(0, false, 1000);
    harness.Advance(10.0f, DT);
    // A hint bought on the lose popup, a start-booster close and a warning close each start one.
    Form().SetupCountTime();
    Form().SetupCountTime();
    EXPECT_EQ(Form().timeFullPlay, 3);
    // 62 s after the first count-down began, which would have ended at 60. The latest one has used
    // 52 of its 60 s, so about 8 remain.
    harness.Advance(52.0f, DT);
    EXPECT_FALSE(Shown("PopupLose")) << "the first count-down was stopped";
    EXPECT_EQ(Count("open_popup_lose"), 0);
    EXPECT_NEAR(Form().currentDuration, 8, 1);
    harness.Advance(9.0f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    // The extra 20 s give any leftover count-down time to finish as well. A second one would raise
    // the event count or push the duration below zero.
    harness.Advance(20.0f, DT);
    EXPECT_EQ(Count("open_popup_lose"), 1) << "one defeat";
    EXPECT_EQ(Form().currentDuration, 0);
}

// The warning's close normally opens the gate and starts the count-down. With another popup on
// top, the count-down may be created but must wait, and the gate belongs to that popup until it
// closes.
TEST_F(GameScreenTest, AWarningClosingUnderAnotherPopupLeavesTheGateToIt) {
    Play(1, true, 0);
    harness.Advance(0.6f, DT);
    ASSERT_TRUE(Shown("PopupWarning"));
    // The skip-ads offer opens over the board before the warning closes.
    Form().OpenPopupSkipAds();
    harness.Advance(2.4f, DT);
    ASSERT_FALSE(Shown("PopupWarning"));
    EXPECT_TRUE(Form().isBlockPlay) << "the offer still holds the board";
    EXPECT_TRUE(Form().countTween.IsActive());
    EXPECT_FALSE(Form().countTween.IsPlaying());
    // Compared again after 3 s to prove the clock stands still, then used as the base once the
    // offer is closed: the count-down goes on from here and is not restarted.
    int left = Form().currentDuration;
    harness.Advance(3.0f, DT);
    EXPECT_EQ(Form().currentDuration, left);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupSkipAds/Panel/Close"));
    harness.Advance(0.5f, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    harness.Advance(2.0f, DT);
    EXPECT_NEAR(Form().currentDuration, left - 2, 1);
}

// ---- Formatters and board indexes ----

TEST(GameScreenFormat, CountDownText) {
    struct Case {
        int value;
        const char* text;
    };
    // Minutes are not turned into hours, so 3600 gives "60:00" and 6000 needs three digits. Values
    // below zero show as "00:00" rather than with a minus sign.
    const Case cases[] = {{0, "00:00"},   {59, "00:59"},   {65, "01:05"},   {600, "10:00"},
                          {3599, "59:59"}, {3600, "60:00"}, {6000, "100:00"}, {-65, "00:00"}, {-1, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(FormGame::ConvertTimeToString(c.value), c.text) << c.value;
}

TEST(GameScreenFormat, WinTimeText) {
    struct Case {
        int value;
        const char* text;
    };
    // Negative input matters here because played time can fall below zero while a starting bonus
    // is unused.
    const Case cases[] = {{0, "00:00"}, {65, "01:05"}, {125, "02:05"}, {60, "01:00"}, {-30, "00:00"}, {5, "00:05"}};
    for (const Case& c : cases) EXPECT_EQ(PopupWin::ConvertTimeToString(c.value), c.text) << c.value;
}

TEST(GameScreenFormat, BoardIndexOfANewLevelStaysInTheCatalogue) {
    // An index inside the catalogue is returned unchanged: 3 of 30 stays 3.
    EXPECT_EQ(FormGame::PickIndexLevel(3, 30, 0), 3);
    for (int count : {1, 2, 6, 10, 11, 30}) {
        for (int current = 0; current < count; ++current) {
            // count + 4 is always past the end, so another board has to be chosen. Only its range
            // and its difference from the current one are checked, not which board it is.
            int index = FormGame::PickIndexLevel(count + 4, count, current);
            EXPECT_GE(index, 0) << count;
            EXPECT_LT(index, count) << count;
            // With a single board there is nothing else to choose, so repeating the current one is
            // allowed.
            if (count > 1) {
                EXPECT_NE(index, current) << count;
            }
        }
    }
}

}  // namespace

namespace {

// What a won level leaves for the meta-game, through the level-win handling: the event plates that fell
// are banked, the player's country counts the win (and its first win, marked once counted), and the
// player's entry of the running race follows the new level.
TEST_F(GameScreenTest, AWonLevelBanksItsEventPlatesAndCountsForTheCountryAndTheRace) {
    // The event, race and country values are put in place before Play, so they hold from the
    // moment the level loads. The race end is an hour ahead, as raceEndTime is in minutes.
    Config().isBracketEvent = true;
    Config().LeaderBoardLvLog = 1;
    Save().countryCode = "FR";
    Save().isStartRace = true;
    Save().raceEndTime = GameConst::MinuteNow() + 60;
    // The player's own record is placed last, which is why the check after the win reads back().
    Save().playerRaceDataChanges = {PlayerRecord("RacePlayer_0", 0), PlayerRecord(Save().userID, 0)};
    Save().countBarCurrent = 4;
    Play(0, false);
    Config().eventBracketCount = 0;  // as the home screen's Play sets it
    PlayBoardSolution(90);
    EXPECT_EQ(Config().eventBracketCount, 0) << "the first board has no event plates";
    AwaitSceneChange(harness.Find("GameCanvas"));
    PassWarning();
    PlayBoardSolution(90);
    harness.Advance(2.5f, DT);
    ASSERT_EQ(Save().level, 1);
    // The bar starts at 4 and gains the two plates of the second board. The running count returns
    // to 0 once banked, so the same plates cannot be added twice.
    EXPECT_EQ(Save().countBarCurrent, 6) << "both event plates fell";
    EXPECT_EQ(Config().eventBracketCount, 0);
    EXPECT_EQ(Save().playerRaceDataChanges.back(), PlayerRecord(Save().userID, 1));
    platform::RealtimeDatabase& db = platform::ReportingServices::Database();
    // Waiting for the database alternates with running a frame, so that requests sent by a frame
    // after an earlier answer are waited for too.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(db.WaitIdle(5));
        harness.Frames(1, DT);
    }
    // The test database keeps its tree in a JSON file that is read directly here, so the writes
    // must have finished before it is opened.
    std::ifstream file(db.Origin());
    const nlohmann::json tree = nlohmann::json::parse(file);
    EXPECT_EQ(tree["androidDBRank"]["FR"], 1);
    EXPECT_EQ(tree["androidWinCount"]["FR"], 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrefKeys::WIN_LEVEL_FIRST, ""), "done");
}

}  // namespace
