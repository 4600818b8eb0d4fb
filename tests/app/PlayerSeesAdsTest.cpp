#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "platform/AdServices.h"
#include "platform/AdStandInOverlay.h"
#include "platform/LocalMediationService.h"
#include "engine/ui/Button.h"
#include "screens/game/FormGame.h"
#include "services/AdsManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/RemoteConfig.h"
#include "support/GameHarness.h"

namespace {

constexpr float DT = 1.0f / 20.0f;
const std::string POPUPS = "GameCanvas/Popups/";
const std::string AD = "AdStandIn/Dim/Panel/";

bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The remote configuration is read on a worker thread: each frame here waits for it, so the per-user
// manager reads the level records (the step times) at the same frame in every run, and before the first
// level starts, as a player's session has them after the loading and home screens.
void AwaitLevelRecords(GameHarness& harness, float dt) {
    for (int i = 0; i < 400 && !(UserConfigManager::Instance && UserConfigManager::Instance->isGetData); ++i) {
        platform::RemoteConfig::DefaultInstance().WaitIdle(5);
        harness.Frames(1, dt);
    }
    ASSERT_TRUE(UserConfigManager::Instance && UserConfigManager::Instance->isGetData);
}

// The whole game with the desktop ad stand-in, played the way a player would: simulated ads cover the
// window and the player closes them.
class PlayerSeesAdsTest : public testing::Test {
protected:
    void SetUp() override {
        auto local = std::make_shared<platform::LocalMediationService>();
        local->script.fill = true;
        local->script.loadLatency = 0.5f;
        local->script.interstitialSeconds = 2;
        local->script.rewardedSeconds = 3;
        platform::AdServices::SetMediation(local);
        harness.Start("Game");
        harness.Advance(1.5f, DT);
        AwaitLevelRecords(harness, DT);
    }
    void TearDown() override {
        harness.Stop();
        platform::AdServices::UseLocal();
    }
    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    bool Shown(const std::string& popup) { return Active(harness.Find(POPUPS + popup)); }
    void Play(int level, bool step2) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        Save().goldenScrew = 0;
        engine::Ref<engine::GameObject> old(harness.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";  // a pointer compare could meet a reused address
        ASSERT_NE(harness.Find("GameCanvas"), nullptr);
        harness.Advance(0.2f, DT);
    }

    GameHarness harness;
};

TEST_F(PlayerSeesAdsTest, InterstitialAfterAWonLevelPastLevelThree) {
    Play(4, true);
    harness.Advance(3.5f, DT);  // past the step-2 warning
    harness.Advance(5, DT);
    harness.AdvanceClock(120);  // the last rewarded ad is long ago
    LevelManager::instance->Victory();
    harness.Advance(2.3f, DT);
    ASSERT_TRUE(platform::AdStandInOverlay::IsShowingFullScreen());
    EXPECT_EQ(harness.ReadText(AD + "Title"), "Interstitial ad");
    EXPECT_EQ(harness.ReadText(AD + "Placement"), "placement: inter_win");
    EXPECT_FALSE(Shown("PopupWin")) << "the win popup waits for the ad";
    harness.Advance(2.1f, DT);
    ASSERT_TRUE(harness.Click(AD + "Close"));
    harness.Advance(0.3f, DT);
    EXPECT_FALSE(platform::AdStandInOverlay::IsShowingFullScreen());
    EXPECT_TRUE(Shown("PopupWin"));
}

TEST_F(PlayerSeesAdsTest, TheBlockingPanelTakesTapsForOneAndAHalfSeconds) {
    Play(0, false);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    auto* button = harness.Get<engine::Button>(POPUPS + "PopupLose/Panel/GoldGO/AdsBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(harness.WhyNotClickable(button), "");
    AdsManager::Ins->BlockControl();
    harness.Frames(1, DT);
    EXPECT_NE(harness.WhyNotClickable(button), "");
    harness.Advance(1.6f, DT);
    EXPECT_EQ(harness.WhyNotClickable(button), "");
}

TEST_F(PlayerSeesAdsTest, WatchingARewardedAdToTheEndRevives) {
    Play(0, false);
    struct Case {
        float watched;
        bool revived;
    };
    for (const Case c : {Case{1, false}, Case{3.3f, true}}) {
        SCOPED_TRACE(c.watched);
        if (!Shown("PopupLose")) harness.Advance(60.5f, DT);
        ASSERT_TRUE(Shown("PopupLose"));
        harness.Advance(1.0f, DT);  // the next rewarded ad has loaded
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/AdsBtn"));
        harness.Frames(1, DT);
        ASSERT_TRUE(platform::AdStandInOverlay::IsShowingFullScreen());
        EXPECT_EQ(harness.ReadText(AD + "Title"), "Rewarded ad");
        harness.Advance(c.watched, DT);
        EXPECT_EQ(harness.ReadText(AD + "CountdownPill/Countdown") == "Reward earned", c.revived);
        ASSERT_TRUE(harness.Click(AD + "Close"));
        harness.Advance(0.3f, DT);
        EXPECT_EQ(Shown("PopupLose"), !c.revived);
        EXPECT_EQ(FormGame::Current()->timeRevive, c.revived ? 1 : 0);
    }
}

}  // namespace
