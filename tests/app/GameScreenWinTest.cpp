#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameScreenFixture.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/UIManager.h"

// A won second step: the interstitial "inter_win" and the win popup.

namespace {

struct WinInterCase {
    const char* name;
    int level;               // index of the level won
    double sinceInter;       // seconds since the last interstitial
    double sinceRewarded;    // seconds since the last rewarded ad
    bool skipAds;
    bool shown;
};

class WinInterstitialTest : public GameScreenTest, public testing::WithParamInterface<WinInterCase> {};

// The win interstitial looks only at the time since the last rewarded ad (not at the last interstitial),
// from the fourth level won on, never while skip-ads time runs; when it runs it stamps the interstitial
// capping. The popup opens 2 s after the win, with the screen's input blocked until then.
TEST_P(WinInterstitialTest, ShowsUnderItsOwnCapping) {
    const WinInterCase c = GetParam();
    mediation->script.fill = true;
    Play(c.level, true);
    PassWarning();
    Config().cappingInter = 60;
    Config().cappingInterAfterAds = 30;
    const engine::DateTime now = engine::Clock::Device().Now();
    Config().lastInterCapping = now.AddSeconds(-c.sinceInter);
    Config().lastInterCappingAfterAds = now.AddSeconds(-c.sinceRewarded);
    Config().canSkipAds = c.skipAds;
    LevelManager::instance->Victory();
    harness.Advance(1.8f, DT);
    EXPECT_TRUE(UIManager::IsInputBlocked()) << "the win effects hold the screen";
    EXPECT_FALSE(Shown("PopupWin"));
    EXPECT_EQ(Count("interstitial"), 0);
    harness.Advance(0.4f, DT);
    EXPECT_EQ(Count("interstitial|inter_win"), c.shown ? 1 : 0);
    ASSERT_TRUE(Shown("PopupWin"));
    EXPECT_FALSE(UIManager::IsInputBlocked());
    if (c.shown) {
        EXPECT_LT(engine::Clock::Device().Now().SecondsSince(Config().lastInterCapping), 1.0) << "stamped";
    } else {
        EXPECT_NEAR(engine::Clock::Device().Now().SecondsSince(Config().lastInterCapping), c.sinceInter, 1.0);
    }
    Config().canSkipAds = false;
}

INSTANTIATE_TEST_SUITE_P(
    Cappings, WinInterstitialTest,
    testing::Values(WinInterCase{"an_interstitial_just_ran", 3, 5, 120, false, true},
                    WinInterCase{"a_rewarded_ad_just_ran", 3, 600, 10, false, false},
                    // Past the after-ads capping (30 s) but within the interstitial one (60 s).
                    WinInterCase{"a_rewarded_ad_past_its_own_capping", 3, 600, 45, false, true},
                    WinInterCase{"both_long_ago", 6, 600, 600, false, true},
                    WinInterCase{"skip_ads_time", 6, 600, 600, true, false},
                    WinInterCase{"the_third_level_won", 2, 600, 600, false, false}),
    [](const testing::TestParamInfo<WinInterCase>& info) { return std::string(info.param.name); });

int StoredLevel() {
    const std::string stored = engine::PlayerPrefs::GetString(DataManager::DATA_SAVED, "");
    const nlohmann::json record = nlohmann::json::parse(stored, nullptr, false);
    return record.is_object() && record.contains("level") ? record["level"].get<int>() : -1;
}

// The win popup plays its sound and writes the record as it shows (quitting there keeps the advanced level) and asks the
// battle pass for its end-of-level panel half a second later.
TEST_F(GameScreenTest, TheWinPopupSavesAsItShowsAndAsksTheBattlePassHalfASecondLater) {
    Play(2, true);
    PassWarning();
    LevelManager::instance->Victory();
    harness.Advance(1.9f, DT);
    ASSERT_FALSE(Shown("PopupWin"));
    EXPECT_EQ(Save().level, 3);
    EXPECT_NE(StoredLevel(), 3) << "not written yet";
    const int sounds = engine::AudioRecorder::CountHeard("popup_click");
    for (int i = 0; i < 10 && !Shown("PopupWin"); ++i) harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupWin"));
    EXPECT_EQ(engine::AudioRecorder::CountHeard("popup_click") - sounds, 1) << "the popup's sound";
    EXPECT_EQ(StoredLevel(), 3);
    EXPECT_EQ(Count("battle_pass_check"), 0);
    harness.Advance(0.4f, DT);
    EXPECT_EQ(Count("battle_pass_check"), 0);
    harness.Advance(0.2f, DT);
    EXPECT_EQ(Count("battle_pass_check"), 1);
}

}  // namespace

