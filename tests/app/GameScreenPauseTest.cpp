/*
 * Drives the game screen through its pause popup and hint picture, and checks who holds the board
 * and the count-down as they open and close. A test starts a step, gets past the warning of step 2
 * where there is one, clicks buttons by their path and moves time on through the harness. Blocking
 * is read from two flags, one on the form and one on GamePlay, and taps go straight to HandleTap,
 * so isClick tells whether the board took one. The leave test also covers what is reported, which
 * scene follows and when an interstitial shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameScreenFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "screens/game/PopupBooster.h"

// The pause popup of a level step: what it holds while it shows, its continue, retry and home buttons.

namespace {

const std::string PAUSE = POPUPS + "PopupPause/Panel/";

// Picks the first hole with an unlocked screw from the level now loaded, so call it after Play.
// Without such a hole it returns a default point, tied to no hole.
engine::Vector2 ScrewHole() {
    for (const auto& hole : Level::Instance->holes)
        if (hole && hole->hasScrew && !hole->hasLock) {
            engine::Vector3 p = hole->transform()->position();
            return {p.x, p.y};
        }
    return {};
}

TEST_F(GameScreenTest, PauseHoldsTheBoardAndContinueFreesItAFifthOfASecondLater) {
    Play(2, false);
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupPause"));
    EXPECT_TRUE(Form().isBlockPlay);
    EXPECT_TRUE(GamePlay::instance->blockPlay);
    // Read after the popup has opened, so the three seconds that follow can only change it if the
    // count-down still runs.
    const int left = Form().currentDuration;
    harness.Advance(3.0f, DT);
    EXPECT_EQ(Form().currentDuration, left) << "the count-down waits";

    ASSERT_TRUE(harness.Click(PAUSE + "Continue"));
    EXPECT_FALSE(Shown("PopupPause"));
    // No frame has run since the click, so the close itself must resume the count-down; only the
    // board waits longer.
    EXPECT_TRUE(Form().countTween.IsPlaying()) << "time runs again at once";
    harness.Advance(0.1f, DT);
    GamePlay::instance->HandleTap(ScrewHole());
    EXPECT_FALSE(GamePlay::instance->isClick) << "a tap within 0.2 s of the close is ignored";
    // 0.1 s and 0.15 s make 0.25 s since the close, just past the 0.2 s hold.
    harness.Advance(0.15f, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_FALSE(GamePlay::instance->blockPlay);
    GamePlay::instance->HandleTap(ScrewHole());
    EXPECT_TRUE(GamePlay::instance->isClick) << "then the board takes taps";
}

TEST_F(GameScreenTest, ThePauseHintOfferHidesOnceTheHintIsBoughtAndOtherwiseLeadsToTheBooster) {
    Save().isOpenHint = true;
    Play(2, true);
    PassWarning();
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    harness.Frames(1, DT);
    // A missing object must fail here, or the next check could take it for a hidden offer.
    ASSERT_NE(harness.Find(PAUSE + "HintOffer"), nullptr);
    EXPECT_FALSE(Active(harness.Find(PAUSE + "HintOffer"))) << "the step's hint is already bought";

    Save().isOpenHint = false;
    Play(2, true);  // a fresh step
    PassWarning();
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    harness.Advance(0.5f, DT);
    ASSERT_TRUE(Active(harness.Find(PAUSE + "HintOffer")));
    ASSERT_TRUE(harness.Click(PAUSE + "HintOffer/HintCell/SilverTicketClaimBtn"));
    harness.Frames(1, DT);
    EXPECT_FALSE(Shown("PopupPause"));
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(Form().popupBooster->currentBoosterId, 1);
    EXPECT_TRUE(Form().isBlockPlay);
    // Unlike Continue, going on to the booster popup closes the pause without resuming time.
    EXPECT_FALSE(Form().countTween.IsPlaying()) << "the pause's paused count-down stays paused";
}

// The level is a save index, so 3 is the fourth level; sinceInter is in seconds.
struct LeaveCase {
    const char* name;
    const char* button;
    int level;
    double sinceInter;
    bool skipAds;
    const char* interstitial;  // placement shown on the way out, or ""
    const char* scene;
    const char* loseType;
};

class PauseLeaveTest : public GameScreenTest, public testing::WithParamInterface<LeaveCase> {};

// Retry and home report the failure, restart the level at step 1 with the bracket count cleared, and
// show an interstitial on the way out from the fifth level on when the last one is older than the
// capping and no skip-ads time runs; the interstitial stamps the capping.
TEST_P(PauseLeaveTest, ReportsAndLeavesThroughTheInterstitialRule) {
    const LeaveCase c = GetParam();
    mediation->script.fill = true;
    Play(c.level, true);
    PassWarning();
    harness.Advance(4.0f, DT);
    Config().cappingInter = 30;
    // A negative offset puts the last interstitial in the past: 600 s ago is beyond the capping of
    // 30, 10 s ago is within it. These values are written once the step runs, so the click meets
    // them whatever the step's start did.
    Config().lastInterCapping = engine::Clock::Device().Now().AddSeconds(-c.sinceInter);
    Config().canSkipAds = c.skipAds;
    Config().eventBracketCount = 5;
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(PAUSE + c.button));
    harness.Frames(1, DT);
    const std::string fail = Last("level_fail");
    // rfind from position 0 is a prefix test: save index 4 in step 2 must give "level_fail|5|2|".
    // The lose type is then looked for anywhere in the event.
    EXPECT_EQ(fail.rfind("level_fail|" + std::to_string(c.level + 1) + "|2|", 0), 0u) << fail;
    EXPECT_NE(fail.find(std::string("|") + c.loseType), std::string::npos) << fail;
    EXPECT_EQ(Count("interstitial"), *c.interstitial ? 1 : 0);
    if (*c.interstitial) {
        EXPECT_EQ(Last("interstitial"), std::string("interstitial|") + c.interstitial);
    }
    EXPECT_FALSE(Save().isNextLevel);
    EXPECT_EQ(Config().eventBracketCount, 0);
    harness.Advance(2.0f, DT);
    const double sinceStamp = engine::Clock::Device().Now().SecondsSince(Config().lastInterCapping);
    if (*c.interstitial) {
        EXPECT_LT(sinceStamp, 1.0) << "the interstitial stamps the capping";
    } else {
        // The tolerance is smaller than the two seconds just advanced, so this relies on the
        // device clock not following harness time.
        EXPECT_NEAR(sinceStamp, c.sinceInter, 1.0);
    }
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
    Config().canSkipAds = false;
}

// Neighbouring cases differ in one condition: level 3 against 4 at 600 s tests the level, 600
// against 10 s the capping, and the skip-ads case repeats the allowed retry with that flag on.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseLeaveTest,
    testing::Values(LeaveCase{"retry_on_the_fourth_level", "Retry", 3, 600, false, "", "Game", "retry"},
                    LeaveCase{"retry_on_the_fifth_level", "Retry", 4, 600, false, "retry", "Game", "retry"},
                    LeaveCase{"retry_within_the_capping", "Retry", 4, 10, false, "", "Game", "retry"},
                    LeaveCase{"retry_in_skip_ads_time", "Retry", 4, 600, true, "", "Game", "retry"},
                    LeaveCase{"home_on_the_fourth_level", "Home", 3, 600, false, "", "Home", "back_home"},
                    LeaveCase{"home_on_the_fifth_level", "Home", 4, 600, false, "back_home", "Home", "back_home"}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The hint picture's close lets the board take taps again and keeps the count-down running.
TEST_F(GameScreenTest, ClosingTheHintPictureFreesTheBoard) {
    Save().isOpenHint = true;
    Play(2, false);
    Form().Hint();
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupHint"));
    EXPECT_TRUE(GamePlay::instance->blockPlay);
    GamePlay::instance->HandleTap(ScrewHole());
    EXPECT_FALSE(GamePlay::instance->isClick) << "the picture holds the board";
    ASSERT_TRUE(harness.Click(POPUPS + "PopupHint/Panel/Close"));
    harness.Frames(1, DT);
    EXPECT_FALSE(Shown("PopupHint"));
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_FALSE(GamePlay::instance->blockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    // The same tap that was refused under the picture is taken one frame after its close, with no
    // 0.2 s wait as after the pause.
    GamePlay::instance->HandleTap(ScrewHole());
    EXPECT_TRUE(GamePlay::instance->isClick);
}

}  // namespace
