#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "engine/core/Clock.h"
#include "foundation/GameConst.h"
#include "foundation/LevelRemoteConfigModel.h"
#include "foundation/VipInfo.h"
#include "screens/game/PopupWin.h"

namespace {

// The time limit of a step as the game screen sets it when the step's scene loads.
struct LimitCase {
    const char* name;
    int level;                    // save index
    bool step2;
    std::vector<int> playTimes;   // the step-2 list by position (its level fields count down, unused)
    int step1Time, step2Time;     // the level's remote record; -1: no record
    bool vip;
    int limit;
};

class StepTimeLimitTest : public GameScreenTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(StepTimeLimitTest, TheStepStartsWithItsLimit) {
    const LimitCase c = GetParam();
    Config().timePlayScale = 1;  // a run without a VIP pass so far
    Config().allPlayTimeStage2.clear();
    int position = 0;
    for (int t : c.playTimes) Config().allPlayTimeStage2.push_back({100 - position++, t});
    UserConfigManager& user = *UserConfigManager::Instance;
    user.listLevelRemoteConfigData.levelConfig.clear();
    if (c.step1Time >= 0) user.listLevelRemoteConfigData.levelConfig.push_back({c.level + 1, 0, 0, c.step1Time, c.step2Time});
    if (c.vip) {
        const int today = GameConst::DaysSince1970(engine::Clock::Device().Now());
        for (VipInfo& vip : Save().listVipInfo)
            if (vip.viptype == VipType::VIP7) {
                vip.timeSub = today;
                vip.timeEnd = today + 7;
            }
    }
    Play(c.level, c.step2);
    EXPECT_EQ(Form().timePerLevel, c.limit);
    if (c.step2) {
        EXPECT_EQ(TimeText(), FormGame::ConvertTimeToString(c.limit)) << "shown while the warning waits";
        PassWarning();
    }
    harness.Advance(2.0f, DT);
    EXPECT_NEAR(Form().currentDuration, c.limit - 2 - (c.step2 ? 0 : 1), 1) << "the count-down runs from it";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepTimeLimitTest,
    testing::Values(
        LimitCase{"step 1 default", 3, false, {120, 120, 120, 120}, -1, -1, false, 60},
        LimitCase{"step 1 remote 45", 3, false, {120, 120, 120, 120}, 45, 0, false, 45},
        LimitCase{"step 1 remote 45 with VIP", 3, false, {120, 120, 120, 120}, 45, 0, true, 49},
        LimitCase{"step 1 remote 0", 3, false, {120, 120, 120, 120}, 0, 150, false, 60},
        LimitCase{"step 1 default with VIP", 3, false, {}, -1, -1, true, 66},
        LimitCase{"step 2 from the list by position", 2, true, {110, 120, 135, 150}, -1, -1, false, 135},
        LimitCase{"step 2 with VIP", 2, true, {110, 120, 135, 150}, -1, -1, true, 148},
        LimitCase{"step 2 entry 0", 1, true, {110, 0, 135}, -1, -1, false, 180},
        LimitCase{"step 2 entry 0 with VIP", 1, true, {110, 0, 135}, -1, -1, true, 198},
        LimitCase{"step 2 remote 150", 2, true, {110, 120, 135}, 0, 150, false, 150},
        LimitCase{"step 2 remote 0 keeps the list", 2, true, {110, 120, 135}, 40, 0, false, 135},
        LimitCase{"step 2 beyond the list keeps the screen's value", 4, true, {110, 120}, 0, 150, false, 180}),
    [](const testing::TestParamInfo<LimitCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace

namespace {

// The numbers of one "level_fail" event: duration and retry_stage.
struct Fail {
    int duration = -1, retry = -1;
    std::string loseType;
};
Fail ParseFail(const std::string& event) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = event.find('|'); bar != std::string::npos; bar = event.find('|', start)) {
        parts.push_back(event.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(event.substr(start));
    Fail fail;
    if (parts.size() < 8) return fail;
    fail.duration = std::atoi(parts[3].c_str());
    fail.retry = std::atoi(parts[4].c_str());
    fail.loseType = parts[7];
    return fail;
}

// Played time is every count-down started in the step plus 60 s per revive, less what is left; the
// retries are the count-downs and revives beyond the first.
TEST_F(GameScreenTest, ThePlayedTimeCountsEveryCountDownAndReviveOfTheStep) {
    Play(0, false, 1000);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn"));
    EXPECT_EQ(passChecks.closes, 1) << "a revive takes the battle pass's end-of-level panel away";
    harness.Advance(10.0f, DT);
    ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupPause/Panel/Retry"));
    harness.Frames(1, DT);
    const Fail fail = ParseFail(Last("level_fail"));
    EXPECT_NEAR(fail.duration, 60 + 60 - 50, 1) << Last("level_fail");
    EXPECT_EQ(fail.retry, 1);
    EXPECT_EQ(fail.loseType, "retry");
}

// A step won after a revive counts the revive's seconds; the win popup shows the time of both steps.
TEST_F(GameScreenTest, TheWinTimeCountsStepOneWithItsReviveAndStepTwo) {
    Play(1, false, 1000);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn"));
    harness.Advance(5.0f, DT);
    engine::Ref<engine::GameObject> step1(harness.Find("GameCanvas"));
    LevelManager::instance->Victory();
    EXPECT_NEAR(Save().easyDuration, 65, 1);
    EXPECT_EQ(Save().easyRetry, 1);
    const int easy = Save().easyDuration;
    AwaitSceneChange(step1);
    PassWarning();
    harness.Advance(10.0f, DT);
    LevelManager::instance->Victory();
    EXPECT_EQ(Save().hardRetry, 0);
    EXPECT_NEAR(Save().hardDuration, 10, 1);
    harness.Advance(2.2f, DT);
    ASSERT_TRUE(Shown("PopupWin"));
    EXPECT_EQ(harness.ReadText(POPUPS + "PopupWin/Panel/TimeRow/Result"),
              "Time " + PopupWin::ConvertTimeToString(easy + Save().hardDuration));
    EXPECT_NEAR(easy + Save().hardDuration, 75, 2);
}

// A bomb revive takes the last move back, gives the bomb 30 s (timer) or 5 moves (move bomb) and lets
// the count-down paused by the bomb's popup go on where it was.
TEST_F(GameScreenTest, ABombReviveGivesTheBombItsSecondsOrMovesAndTheCountDownGoesOn) {
    struct Case {
        int bombType, amount;
    };
    for (const Case& c : {Case{0, 30}, Case{1, 5}}) {
        SCOPED_TRACE(c.bombType == 0 ? "timer bomb" : "move bomb");
        Play(1, true, 0);
        PassWarning();
        ASSERT_TRUE(MakeAMove());
        harness.Advance(3.0f, DT);
        std::vector<int> revived;
        FormGame::reviveBombItem = [&](engine::GameObject*, int amount) { revived.push_back(amount); };
        FormGame::bombTypeOf = [&](engine::GameObject*) { return c.bombType; };
        engine::GameObject* bomb = engine::GameObject::Create("Bomb");
        Form().OpenPopupLoseByBomb(bomb);
        harness.Frames(1, DT);
        const int left = Form().currentDuration;
        harness.Advance(2.0f, DT);
        EXPECT_EQ(Form().currentDuration, left) << "paused under the bomb's popup";
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
        harness.Frames(1, DT);
        ASSERT_TRUE(harness.Click(PAY + "SilverTicketClaimBtn"));
        harness.Advance(0.6f, DT);  // the paid booster applies half a second later
        EXPECT_EQ(revived, std::vector<int>{c.amount});
        EXPECT_FALSE(UndoManager::Ins()->CheckCanUndo()) << "the move was taken back";
        EXPECT_FALSE(Form().isBlockPlay);
        EXPECT_EQ(Form().timeFullPlay, 1) << "the same count-down, not a new one";
        harness.Advance(2.0f, DT);
        EXPECT_NEAR(Form().currentDuration, left - 2, 1);
        FormGame::reviveBombItem = nullptr;
        FormGame::bombTypeOf = nullptr;
    }
}

}  // namespace
