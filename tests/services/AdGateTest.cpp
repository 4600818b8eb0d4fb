/*
 * Checks when an ad is shown, refused or replaced by sharing, and that the caller's callbacks are
 * neither lost nor repeated. The game is started with ads already loaded, switches such as removed
 * ads, VIP or marketing are set, and the calls that reach the mediation service are counted before
 * and after. Time moves by Frames and Advance, one frame being 1/8 s; a shown ad stays open until
 * the test ends it with FinishShow or loses its close with DropShow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AdsFixture.h"
#include "foundation/BuildFlavour.h"
#include "support/LogCapture.h"
#include "platform/ScriptedShareSheet.h"

namespace {

using platform::AdFormat;

class AdGateTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        StartGame();
        // Both ads must be loaded before a test starts; otherwise a refused ad could not be told
        // from one that was not there yet.
        ASSERT_TRUE(Wrapper().isRewardedVideoAvailable());
        ASSERT_TRUE(Wrapper().IsLoadInterstitial());
    }
};

TEST_F(AdGateTest, TimersStartAtTheirThresholdsAndAShownAdZeroesBoth) {
    // Starting at or above their thresholds, the timers do not hold back the first ad.
    EXPECT_GE(ads->_timeWatchAds, ads->timeWatchAds);
    EXPECT_GE(ads->_timeWatchAdsInter, ads->timeWatchAdsInter);
    const float before = ads->_timeWatchAds;
    Frames(8);
    EXPECT_FLOAT_EQ(ads->_timeWatchAds, before + 1.0f);
    ads->ShowInterstitial("inter_win", nullptr);
    // Two frames are 0.25 s, so a timer below 0.5 s must have been set back when the ad was shown.
    Frames(2);
    EXPECT_FLOAT_EQ(ads->_timeWatchAds, ads->_timeWatchAdsInter);
    EXPECT_LT(ads->_timeWatchAds, 0.5f);
}

// Who may see which ad: interstitials are refused for removed ads, VIP passes and marketing builds;
// rewarded ads only skip the ad in a marketing build, where they succeed at once.
TEST_F(AdGateTest, RefusalsByKindOfAd) {
    enum class Why { RunFlag, SavedFlag, Vip, Marketing };
    struct Case {
        Why why;
        const char* name;
        bool rewardedShown;
    };
    for (const Case c : {Case{Why::RunFlag, "run flag", true}, Case{Why::SavedFlag, "saved flag", true},
                         Case{Why::Vip, "vip", true}, Case{Why::Marketing, "marketing", false}}) {
        SCOPED_TRACE(c.name);
        // All four switches are written in every round, so just the one under test is on and
        // nothing remains from the round before.
        AdsManager::isNoAds = c.why == Why::RunFlag;
        Saved().isNoAds = c.why == Why::SavedFlag;
        manager->isVip = c.why == Why::Vip;
        ads->isMkt = c.why == Why::Marketing;
        const size_t interShows = Calls("show", AdFormat::Interstitial);
        const size_t rewardShows = Calls("show", AdFormat::Rewarded);

        Counter finished;
        // A refused interstitial still calls back, and from inside the call, so the game can go on
        // without an ad. The four frames after it would reveal a second call.
        ads->ShowInterstitial("inter_win", finished.Fn());
        EXPECT_EQ(finished.count, 1) << "finishes at once";
        Frames(4);
        EXPECT_EQ(finished.count, 1);
        EXPECT_EQ(Calls("show", AdFormat::Interstitial), interShows);
        EXPECT_FALSE(ads->IsControlBlocked());

        const int shares = Saved().rewardShareCount;
        Counter success, fail;
        ads->ShowRewardedAd("revive", success.Fn(), fail.Fn());
        if (c.rewardedShown) {
            EXPECT_EQ(Calls("show", AdFormat::Rewarded), rewardShows + 1);
            Frames(1);
            mediation->FinishShow(true);
            Frames(2);
        } else {
            EXPECT_EQ(Calls("show", AdFormat::Rewarded), rewardShows);
            EXPECT_FALSE(ads->IsControlBlocked());
        }
        EXPECT_EQ(success.count, 1);
        EXPECT_EQ(fail.count, 0);
        EXPECT_EQ(Saved().rewardShareCount, shares + 1);
        // The capping time is set by the rewarded path in all four rounds, including the marketing
        // one where no ad is shown.
        EXPECT_EQ(config->lastInterCappingAfterAds, clock->Now());
        Frames(2);  // the closed ad's reload
    }
}

// The marketing switch as a player could write it into the data folder's settings file: a release build
// shows its ads anyway, even when the same file also claims a development build; only a development
// build skips them.
class MarketingSwitchTest : public AdsTest {};

TEST_F(MarketingSwitchTest, OnlyADevelopmentBuildHonoursTheSettingsFile) {
    struct Case {
        const char* flavour;        // the build's
        const char* playerFlavour;  // what the data folder's file claims, or "" for nothing
        bool marketing;
    };
    for (const Case c : {Case{BuildFlavour::RELEASE, "", false}, Case{BuildFlavour::DEVELOPMENT, "", true},
                         Case{BuildFlavour::RELEASE, BuildFlavour::DEVELOPMENT, false}}) {
        SCOPED_TRACE(std::string(c.flavour) + " / " + c.playerFlavour);
        const std::string dataDir = root + "/data";
        std::filesystem::create_directories(dataDir);
        std::string file = R"({"ads": {"marketing_build": true})";
        // The outer brace is still open here and is closed when the file is written, so the
        // claimed flavour lands beside the ads object and not inside it.
        if (*c.playerFlavour) file += std::string(R"(, "build_flavour": ")") + c.playerFlavour + "\"";
        // The temporary stream is closed at the end of its statement, so the text is written out
        // before Load reads the file.
        std::ofstream(dataDir + "/settings.json") << file << "}";
        // The build's flavour comes from a developer's settings file, below the data folder's.
        const std::string buildFile = root + "/build-settings.json";
        std::ofstream(buildFile) << R"({"build_flavour": ")" << c.flavour << R"("})";
        // The variable is set only around Load, so that later loads in this process do not pick up
        // this round's file.
        setenv("PLANKORA_SETTINGS", buildFile.c_str(), 1);
        engine::Settings::Load(PLANKORA_TEST_ASSETS, dataDir);
        unsetenv("PLANKORA_SETTINGS");
        LogCapture log;
        StartGame();
        EXPECT_EQ(ads->isMkt, c.marketing);
        // The warning is expected exactly when the switch was set but not honoured.
        EXPECT_EQ(log.Count("marketing_build is ignored"), c.marketing ? 0 : 1);

        ASSERT_TRUE(Wrapper().IsLoadInterstitial());
        const size_t interShows = Calls("show", AdFormat::Interstitial);
        const size_t rewardShows = Calls("show", AdFormat::Rewarded);
        ads->ShowInterstitial("inter_win", nullptr);
        Frames(2);
        EXPECT_EQ(Calls("show", AdFormat::Interstitial), interShows + (c.marketing ? 0 : 1));
        if (!c.marketing) {
            // The interstitial is closed before the rewarded ad is asked for, so that the two do
            // not overlap.
            mediation->FinishShow(false);
            Frames(4);
        }
        Counter success, fail;
        ads->ShowRewardedAd("revive", success.Fn(), fail.Fn());
        EXPECT_EQ(Calls("show", AdFormat::Rewarded), rewardShows + (c.marketing ? 0 : 1));
        EXPECT_EQ(success.count, c.marketing ? 1 : 0) << "granted without watching only when honoured";
        if (!c.marketing) {
            mediation->FinishShow(false);
            Frames(4);
        }

        // The game's objects are destroyed, with two frames for them to go, because the next round
        // calls StartGame again in the same engine.
        engine::Destroy(ads->gameObject());
        engine::Destroy(manager->gameObject());
        engine::Destroy(config->gameObject());
        engine::Destroy(data->gameObject());
        Frames(2);
    }
}

TEST_F(AdGateTest, BannerIsRefusedForRemovedAdsAndVipAndByTheNoAdsKey) {
    struct Case {
        const char* name;
        bool runFlag, savedFlag, vip, marketing, noAdsKey;
        bool shown;
    };
    for (const Case c : {Case{"plain", false, false, false, false, false, true},
                         Case{"removed", true, false, false, false, false, false},
                         Case{"saved removal", false, true, false, false, false, false},
                         Case{"vip", false, false, true, false, false, false},
                         Case{"marketing", false, false, false, true, false, false},
                         Case{"NoAds key", false, false, false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // Hides what an earlier round may have shown, so that a visible banner can only come from
        // the ShowBanner below.
        ads->HideBanner();
        AdsManager::isNoAds = c.runFlag;
        Saved().isNoAds = c.savedFlag;
        manager->isVip = c.vip;
        ads->isMkt = c.marketing;
        if (c.noAdsKey)
            engine::PlayerPrefs::SetInt("NoAds", 1);
        else
            engine::PlayerPrefs::DeleteKey("NoAds");
        ads->ShowBanner();
        EXPECT_EQ(mediation->BannerVisible(), c.shown);
        EXPECT_EQ(Wrapper().isBannerShowing, c.shown);
    }
    EXPECT_EQ(mediation->bannerParameters["adaptive_banner"], "true");
    EXPECT_FLOAT_EQ(mediation->bannerBackground.a, 0.1f);
}

TEST_F(AdGateTest, StartAdsShowsTheBannerUnlessTheSkipAdsHourRuns) {
    EXPECT_TRUE(mediation->BannerVisible()) << "shown when the service became ready";
    EXPECT_EQ(appOpen->initializeCount, 1);
    ads->HideBanner();
    config->canSkipAds = true;
    ads->StartAds();
    EXPECT_FALSE(mediation->BannerVisible());
    config->canSkipAds = false;
    ads->StartAds();
    EXPECT_TRUE(mediation->BannerVisible());
    EXPECT_EQ(appOpen->initializeCount, 1) << "app-open ads are set up once";
}

TEST_F(AdGateTest, RemoveAdsHidesTheBannerAndStopsInterstitialLoads) {
    AdsManager::isNoAds = false;
    ads->ShowBanner();
    ASSERT_TRUE(mediation->BannerVisible());
    ads->RemoveAds();
    EXPECT_TRUE(AdsManager::isNoAds);
    EXPECT_FALSE(mediation->BannerVisible());
    // With the loaded ad marked as gone, a load would be due, so an unchanged count shows that
    // removing ads stopped it.
    mediation->SetReady(AdFormat::Interstitial, Wrapper().InterUnit(), false);
    const size_t loads = Calls("load", AdFormat::Interstitial);
    Wrapper().LoadInterstitial();
    EXPECT_EQ(Calls("load", AdFormat::Interstitial), loads);
}

TEST_F(AdGateTest, ShareInsteadOfAnAd) {
    auto sheet = std::make_shared<platform::ScriptedShareSheet>();
    platform::PlatformServices::SetShareSheet(sheet);
    // The value is given as JSON, so a string carries its own quotes.
    engine::Settings::Set("ads.share_link", "\"https://plankora.example.invalid/install\"");
    struct Case {
        platform::ShareResult result;
        int finished, failed, shareCountAfter;
    };
    // Sharing sets the count of 4 back to 0 and finishes; cancelling leaves it at 4 and fails.
    for (const Case c : {Case{platform::ShareResult::Shared, 1, 0, 0}, Case{platform::ShareResult::Cancelled, 0, 1, 4}}) {
        Saved().rewardShareCount = 4;
        sheet->QueueResult(c.result);
        Counter finished, failed;
        const size_t requests = sheet->Requests().size();
        ads->ShareInsteadAds(finished.Fn(), failed.Fn());
        EXPECT_EQ(sheet->Requests().size(), requests) << "the sheet opens a frame later";
        // Enough frames for the sheet to open and its queued answer to arrive.
        Frames(3);
        EXPECT_EQ(finished.count, c.finished);
        EXPECT_EQ(failed.count, c.failed);
        EXPECT_EQ(Saved().rewardShareCount, c.shareCountAfter);
    }
    ASSERT_EQ(sheet->Requests().size(), 2u);
    EXPECT_EQ(sheet->Requests()[0].text, "Help me this nut.");
    EXPECT_EQ(sheet->Requests()[0].title, "Try Plankora");
    EXPECT_EQ(sheet->Requests()[0].link, "https://plankora.example.invalid/install");
}

TEST_F(AdGateTest, BlockPanelHidesAfterOneAndAHalfSecondsUnlessANewerBlockOwnsIt) {
    // The first block is due to hide at 1.5 s and the second, made at 1.0 s, at 2.5 s. The checks
    // at 1.625 s and 2.625 s lie one frame behind each due time.
    ads->BlockControl();
    EXPECT_TRUE(ads->IsControlBlocked());
    Frames(8);  // 1.0 s
    ads->BlockControl();
    Frames(5);  // 1.625 s: the first block's hide is due, but the newer block keeps the panel
    EXPECT_TRUE(ads->IsControlBlocked());
    Frames(8);  // 2.625 s: the newer block's own hide
    EXPECT_FALSE(ads->IsControlBlocked());

    // Unlike BlockControl, this block still stands after 40 frames, which is 5 s, and ends with
    // UnlockControl.
    ads->HardBlockControl();
    Frames(40);
    EXPECT_TRUE(ads->IsControlBlocked());
    ads->UnlockControl();
    EXPECT_FALSE(ads->IsControlBlocked());
}

TEST_F(AdGateTest, InterstitialThatNeverReportsItsEndStillFinishesAndFreesInput) {
    ads->interstitialTimeout = 3;
    Counter finished;
    ads->ShowInterstitial("back_home", finished.Fn());
    Frames(2);
    ASSERT_TRUE(mediation->IsShowing());
    mediation->DropShow();  // the service loses the close
    // About 2.75 s after the request the 3 s timeout has not passed yet; one more second takes it
    // to about 3.75 s, by which time the callback has run and the block is lifted.
    Advance(2.5f);
    EXPECT_EQ(finished.count, 0);
    Advance(1.0f);
    EXPECT_EQ(finished.count, 1);
    EXPECT_FALSE(ads->IsControlBlocked());
    EXPECT_FALSE(Wrapper().IsInterstitialInFlight());

    // The next request is a request of its own again.
    mediation->SetReady(AdFormat::Interstitial, Wrapper().InterUnit(), true);
    Counter next;
    ads->ShowInterstitial("retry", next.Fn());
    Frames(2);
    EXPECT_TRUE(mediation->IsShowing());
    mediation->FinishShow(true);
    Frames(2);
    EXPECT_EQ(next.count, 1);
    // Waits past the 3 s timeout of the retry: a timeout left running after a normal close would
    // call back a second time.
    Advance(5);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(next.count, 1);
}

}  // namespace
