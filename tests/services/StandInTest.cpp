#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/AdStandInOverlay.h"
#include "platform/LocalAppOpenService.h"
#include "platform/LocalMediationService.h"
#include "platform/PlatformOverlay.h"

namespace {

using platform::AdStandInOverlay;

// The desktop stand-ins a player sees, driven by engine frames only.
class StandInTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        local = std::make_shared<platform::LocalMediationService>();
        local->script.fill = true;
        local->script.loadLatency = 1;
        local->script.rewardedSeconds = 10;
        local->script.interstitialSeconds = 5;
        platform::AdServices::SetMediation(local);
        localAppOpen = std::make_shared<platform::LocalAppOpenService>();
        localAppOpen->script.fill = true;
        platform::AdServices::SetAppOpen(localAppOpen);
        data = Place<DataManager>("DataManager");
        config = Place<GameConfig>("GameConfig");
        manager = Place<GameManager>("GameManager");
        ads = Place<AdsManager>("AdsManager");
        Advance(2);
        ASSERT_TRUE(Wrapper().IsInitialized());
        ASSERT_TRUE(Wrapper().isRewardedVideoAvailable());
    }
    // A missing object, or one without a Text component, gives an empty string, so a wrong path
    // fails the comparison instead of dereferencing null.
    std::string Text(const std::string& path) const {
        auto* go = engine::GameObject::Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // Kept after being handed to AdServices so that a test can change the script while the service
    // is in use.
    std::shared_ptr<platform::LocalMediationService> local;
    std::shared_ptr<platform::LocalAppOpenService> localAppOpen;
};

TEST_F(StandInTest, RewardedAdCoversTheWindowCountsDownAndGrantsOnlyWhenWatchedToTheEnd) {
    struct Case {
        float watched;
        bool granted;
    };
    // With a rewarded length of 10 s, watching 10.25 s passes the end and closing grants the
    // reward, while closing at 4 s calls the failure callback. Both cases run in the same scene,
    // one after the other.
    for (const Case c : {Case{10.25f, true}, Case{4, false}}) {
        SCOPED_TRACE(c.watched);
        Counter success, fail;
        ads->ShowRewardedAd("revive_time", success.Fn(), fail.Fn());
        ASSERT_TRUE(AdStandInOverlay::IsShowingFullScreen());
        EXPECT_EQ(Text("AdStandIn/Dim/Panel/Title"), "Rewarded ad");
        EXPECT_EQ(Text("AdStandIn/Dim/Panel/Placement"), "placement: revive_time");
        EXPECT_EQ(Text("AdStandIn/Dim/Panel/CountdownPill/Countdown"), "Reward in 10 s");
        Advance(c.watched);
        // Comparing the two booleans serves both cases: the label must read as earned at 10.25 s
        // and must not at 4 s.
        EXPECT_EQ(Text("AdStandIn/Dim/Panel/CountdownPill/Countdown") == "Reward earned", c.granted);
        auto* close = engine::GameObject::Find("AdStandIn/Dim/Panel/Close");
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::Button>()->Press();
        Advance(0.25f);
        EXPECT_FALSE(AdStandInOverlay::IsShowingFullScreen());
        EXPECT_EQ(success.count, c.granted ? 1 : 0);
        EXPECT_EQ(fail.count, c.granted ? 0 : 1);
        // 1.5 s outlasts the load latency of 1, so the second case has an ad to show.
        Advance(1.5f);  // the next ad loads
    }
    EXPECT_FALSE(analytics->Events("ads_sdk_show").empty());
    EXPECT_FALSE(analytics->Events("ads_sdk_callback_reward_received").empty());
    EXPECT_FALSE(analytics->Events("ad_impression").empty());
}

TEST_F(StandInTest, InterstitialEndsItsFlowWhenClosed) {
    Counter finished;
    ads->ShowInterstitial("inter_win", finished.Fn());
    Advance(0.25f);
    ASSERT_TRUE(AdStandInOverlay::IsShowingFullScreen());
    EXPECT_EQ(Text("AdStandIn/Dim/Panel/Title"), "Interstitial ad");
    // Together with the 0.25 s above this makes 5.25 s, past the 5 s length, so the zero count
    // below shows that running out of time does not end the flow.
    Advance(5);
    EXPECT_EQ(finished.count, 0) << "the player closes it";
    AdStandInOverlay::CloseFullScreen();
    Advance(0.25f);
    EXPECT_EQ(finished.count, 1);
    EXPECT_FALSE(ads->IsControlBlocked());
}

TEST_F(StandInTest, BannerStripAtTheBottomAndConsentDialog) {
    EXPECT_TRUE(AdStandInOverlay::IsBannerShowing());
    EXPECT_NE(engine::GameObject::Find("AdStandInBanner/Strip"), nullptr);
    EXPECT_FLOAT_EQ(Wrapper().GetBannerHeight().height, AdStandInOverlay::BANNER_HEIGHT);
    ads->HideBanner();
    Advance(0.25f);
    EXPECT_FALSE(AdStandInOverlay::IsBannerShowing());

    // The script is changed after start-up, and the consent query picks up the new value without
    // placing the managers again.
    local->script.consentRegion = true;
    EXPECT_TRUE(Wrapper().IsConsent());
    Wrapper().LoadAndShowCmpFlow();
    EXPECT_TRUE(platform::PlatformOverlay::IsShowing());
}

TEST_F(StandInTest, ScriptFromSettings) {
    engine::Settings::Set("ads.standin", R"({"fill": true, "load_latency": 0.5, "load_failures": [true, false, true],
        "display_failure": true, "reward_timing": "after_close", "rewarded_seconds": 7,
        "revenue_per_impression": 0.02, "consent_region": true, "country_code": "DE"})");
    auto script = platform::AdStandInScript::FromSettings();
    EXPECT_TRUE(script.fill);
    EXPECT_FLOAT_EQ(script.loadLatency, 0.5f);
    EXPECT_EQ(script.loadFailures, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(script.displayFailure);
    EXPECT_EQ(script.rewardTiming, platform::RewardTiming::AfterClose);
    EXPECT_FLOAT_EQ(script.rewardedSeconds, 7);
    // The expected value is a float literal because 0.02f widened to double differs from 0.02 by
    // far more than this comparison tolerates.
    EXPECT_DOUBLE_EQ(script.revenuePerImpression, 0.02f);
    EXPECT_TRUE(script.consentRegion);
    EXPECT_EQ(script.countryCode, "DE");
    // Each call uses up one entry of the list, front to back. The fourth call finds it exhausted
    // and reports no failure.
    EXPECT_TRUE(script.NextLoadFails());
    EXPECT_FALSE(script.NextLoadFails());
    EXPECT_TRUE(script.NextLoadFails());
    EXPECT_FALSE(script.NextLoadFails()) << "then the fill decides";
    engine::Settings::Set("ads.standin.load_failures", "3");
    EXPECT_EQ(platform::AdStandInScript::FromSettings().loadFailures.size(), 3u);
    // The object set earlier says fill is true, so a false result can only come from this dotted
    // key, which overrides that single field.
    engine::Settings::Set("ads.standin.fill", "false");
    EXPECT_FALSE(platform::AdStandInScript::FromSettings().fill);
}

TEST_F(StandInTest, AppOpenAdCoversTheWindowOnReturn) {
    engine::PlayerPrefs::SetString("FirstInGame", "done");
    Advance(2);
    ASSERT_TRUE(AppOpen().IsAdAvailable());
    engine::Application::SimulatePause(25);
    Advance(0.25f);
    ASSERT_TRUE(AdStandInOverlay::IsShowingFullScreen());
    EXPECT_EQ(Text("AdStandIn/Dim/Panel/Title"), "App-open ad");
    AdStandInOverlay::CloseFullScreen();
    Advance(0.25f);
    EXPECT_FALSE(AdStandInOverlay::IsShowingFullScreen());
    // The flag outlasts the overlay: it is still set 0.25 s after the close and has cleared by 3.5
    // s.
    EXPECT_TRUE(AppOpen().isShowingAd);
    Advance(3.25f);
    EXPECT_FALSE(AppOpen().isShowingAd);
}

}  // namespace
