/*
 * Starts steps on chosen levels and checks the events sent, the saved figures kept or cleared, the
 * HUD, and the popups that come before the count-down. Load leaves the step about 0.1 s in, so the
 * timing tests add their advances to that. Save, config and booster values are set before the
 * start that reads them, except the bonus time, which is set while the warning shows. Several
 * tests loop over cases within one fixture, so values a case depends on are written again on each
 * pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "engine/ui/Button.h"
#include "foundation/BoosterManager.h"

// How a step of a level starts on the game screen: what it reports, what it resets, and what opens
// over the board in which order.

namespace {

// ---- What a step's start reports ----

struct StartCase {
    const char* name;
    int level;  // save index
    bool step2;
    int bigLevel;                       // GameConfig::bigLevelCondition
    std::vector<std::string> expected;  // events of the start, in order ("name|level|stage|day")
    int startCountAdded;                // to the save record's fbSumStartCount
};

// Runs once for each StartCase, on the fixture shared with the plain tests.
class StepStartReportTest : public GameScreenTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StepStartReportTest, ReportsTheLevelAndStage) {
    const StartCase c = GetParam();
    Config().bigLevelCondition = c.bigLevel;
    // Supplies the last field of the expected events, the 3 in "level_start|1|1|3".
    Save().countDayPlayed = 3;
    // Taken before the load, so the check measures only what this start adds.
    const int starts = Save().fbSumStartCount;
    Load(c.level, c.step2);
    // The prefix keeps both level_start and level_start_big and drops other events; comparing
    // whole vectors also checks their order and number.
    std::vector<std::string> starts_;
    for (const std::string& e : Events())
        if (e.rfind("level_start", 0) == 0) starts_.push_back(e);
    EXPECT_EQ(starts_, c.expected);
    EXPECT_EQ(Save().fbSumStartCount - starts, c.startCountAdded);
}

// Events carry the save index plus one. With the condition at 20, index 19 is reported as 20 and
// adds level_start_big, while index 18 does not; step 2 of index 24 does not either. The start
// count grows in step 1 only, and no longer at index 25, shown as 26.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepStartReportTest,
    testing::Values(StartCase{"step1", 0, false, 20, {"level_start|1|1|3"}, 1},
                    StartCase{"step2", 3, true, 20, {"level_start|4|2|3"}, 0},
                    StartCase{"step1_of_the_first_big_level", 19, false, 20,
                              {"level_start|20|1|3", "level_start_big|20|1|3"}, 1},
                    StartCase{"step1_below_the_big_levels", 18, false, 20, {"level_start|19|1|3"}, 1},
                    StartCase{"step2_of_a_big_level", 24, true, 20, {"level_start|25|2|3"}, 0},
                    StartCase{"step1_at_the_end_of_the_sum_levels", 25, false, 20,
                              {"level_start|26|1|3", "level_start_big|26|1|3"}, 0}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---- What a step's start resets ----

TEST_F(GameScreenTest, StepOneClearsTheLevelsFiguresAndStepTwoKeepsThem) {
    // The figures are filled anew on each pass, with distinct non-zero values, so a cleared or
    // swapped one shows up.
    for (bool step2 : {true, false}) {
        SCOPED_TRACE(step2 ? "step 2" : "step 1");
        Save().easyDuration = 41;
        Save().hardDuration = 42;
        Save().easyRetry = 2;
        Save().hardRetry = 3;
        Save().easyTimeHit = 17;
        Load(2, step2);
        const std::vector<int> figures = {Save().easyDuration, Save().hardDuration, Save().easyRetry, Save().hardRetry,
                                          Save().easyTimeHit};
        EXPECT_EQ(figures, step2 ? std::vector<int>({41, 42, 2, 3, 17}) : std::vector<int>(5, 0));
    }
}

// ---- The HUD of the step ----

TEST_F(GameScreenTest, TheDescriptionLineShowsOnTheFirstTwoLevelsOnly) {
    struct Case {
        int level;
        bool step2, shown;
    };
    // Index 2 is the first level without the line, and step 2 hides it even on the two levels that
    // have it.
    for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{0, true, false},
                          Case{1, true, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.step2 ? " step 2" : " step 1"));
        Play(c.level, c.step2);
        EXPECT_EQ(Active(Form().descGO), c.shown);
    }
}

// ---- What opens over the board ----

TEST_F(GameScreenTest, StepTwoOpensItsWarningHalfASecondInAndClosesItAfterItsTime) {
    Load(2, true);  // 0.1 s in
    // This reaches 0.35 s, and the next advance 0.6 s, either side of the half second.
    harness.Advance(0.25f, DT);
    EXPECT_FALSE(Shown("PopupWarning")) << "not before half a second";
    EXPECT_TRUE(Form().isBlockPlay) << "the board waits from the start";
    harness.Advance(0.25f, DT);
    ASSERT_TRUE(Shown("PopupWarning"));
    EXPECT_FALSE(Form().countTween.IsActive());
    // Now about 2.6 s in: opened at 0.5 s and living 2.3 s, the warning should close near 2.8 s.
    // The next 0.4 s passes that.
    harness.Advance(2.0f, DT);
    EXPECT_TRUE(Shown("PopupWarning")) << "the warning lives 2.3 s";
    harness.Advance(0.4f, DT);
    EXPECT_FALSE(Shown("PopupWarning"));
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_FALSE(Form().isBlockPlay);
}

TEST_F(GameScreenTest, TheStartBoosterPanelTakesTheWarningsPlaceFromItsLevel) {
    struct Case {
        int status, levelRequest, level;
        bool panel;
    };
    // The panel needs status 1 and a save index of at least levelRequest. The index is compared as
    // it is: index 2, shown as level 3, still gets the warning when the request is 3.
    for (const Case& c : {Case{1, 3, 3, true}, Case{1, 3, 5, true}, Case{1, 3, 2, false}, Case{0, 3, 4, false}}) {
        SCOPED_TRACE("status " + std::to_string(c.status) + ", from " + std::to_string(c.levelRequest) + ", level " +
                     std::to_string(c.level));
        BoosterConfigData& rule = UserConfigManager::Instance->boosterConfigData;
        rule.status = c.status;
        rule.levelRequest = c.levelRequest;
        Load(c.level, true);
        // About 0.8 s in, after the opening at half a second and before a warning would have
        // closed, so exactly one of the two must show.
        harness.Advance(0.7f, DT);
        EXPECT_EQ(Shown("PopupStartBooster"), c.panel);
        EXPECT_EQ(Shown("PopupWarning"), !c.panel);
    }
}

TEST_F(GameScreenTest, TheHintIsOfferedAtTheStartOfAStepAndReplayOnlyInStepTwo) {
    auto slot = [this](const std::string& name) {
        return Active(harness.Find("GameCanvas/HUD/Boosters/" + name + "Slot"));
    };
    Load(2, false);
    harness.Frames(1, DT);
    EXPECT_FALSE(slot("Hint")) << "step 1 hides the hint at once";
    EXPECT_FALSE(slot("Replay"));
    Load(2, true);
    // With the 0.1 s of Load this is 1.6 s, inside the two seconds; the next 0.7 s leads to 2.3 s,
    // beyond them.
    harness.Advance(1.5f, DT);
    EXPECT_TRUE(slot("Hint")) << "step 2 keeps it for two seconds";
    harness.Advance(0.7f, DT);
    EXPECT_FALSE(slot("Hint"));
    EXPECT_TRUE(slot("Replay"));
}

// The start-booster bonus: counted for the sum reports while they run, animated up for about a second,
// held for half a second on the longer time, then counted down from it.
TEST_F(GameScreenTest, TheBonusAnimationHoldsTheLongerTimeHalfASecondBeforeCounting) {
    // Indices 1 and 25 are shown as 2 and 26, on both sides of the limit of the sum reports.
    for (int level : {1, 25}) {
        SCOPED_TRACE(level);
        UserConfigManager::Instance->boosterConfigData.status = 0;  // the warning, not the start-booster panel
        Play(level, true);
        harness.Advance(0.6f, DT);
        ASSERT_TRUE(Shown("PopupWarning"));
        const int sum = Save().fbSumBoosterStartingTime;
        // Set while the warning still holds the count-down back, so the start that follows its
        // close finds the bonus.
        BoosterManager::GetInstance().bonusTime = 30;
        // Stepping frame by frame stops as soon as the warning is gone, so the times below count
        // from its close. The bound ends the loop if it never closes.
        for (int i = 0; i < 60 && Shown("PopupWarning"); ++i) harness.Frames(1, DT);
        ASSERT_FALSE(Shown("PopupWarning"));
        EXPECT_EQ(Save().fbSumBoosterStartingTime - sum, level + 1 < 26 ? 1 : 0);
        const int limit = Form().timePerLevel;
        // 1.3 s covers the second of animation and falls inside the half-second hold; 0.5 s more
        // makes 1.8 s, past its end at about 1.5 s.
        harness.Advance(1.3f, DT);
        EXPECT_FALSE(Form().countTween.IsActive()) << "still held";
        EXPECT_EQ(TimeText(), FormGame::ConvertTimeToString(limit + 30));
        harness.Advance(0.5f, DT);
        EXPECT_TRUE(Form().countTween.IsPlaying());
        // The manager is a singleton, so the bonus would otherwise carry over into the next pass.
        BoosterManager::GetInstance().bonusTime = 0;
    }
}

// The rating popup opens at the start of step 1 of the level shown as 1124, once: not after the player
// was asked, not when the remote switch is off, not on the levels around it.
TEST_F(GameScreenTest, TheRatingPopupOpensOnceOnItsLevel) {
    struct Case {
        int level;
        bool step2, rated, allowed, opens;
    };
    // Only the first case opens the popup. The others each change one thing from it: already
    // rated, switched off, the level before, the level after, or step 2.
    for (const Case& c : {Case{1123, false, false, true, true}, Case{1123, false, true, true, false},
                          Case{1123, false, false, false, false}, Case{1122, false, false, true, false},
                          Case{1124, false, false, true, false}, Case{1123, true, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.rated ? " rated" : "") + (c.allowed ? "" : " switched off") +
                     (c.step2 ? " step 2" : ""));
        Save().isRate = c.rated;
        Config().isAllowRating = c.allowed;
        Play(c.level, c.step2);
        EXPECT_EQ(Shown("PopupRating"), c.opens);
        // While it is open, the rating popup holds the board and the count-down does not run.
        if (c.opens) {
            EXPECT_TRUE(Form().isBlockPlay);
            EXPECT_FALSE(Form().countTween.IsPlaying());
        }
    }
}

}  // namespace
