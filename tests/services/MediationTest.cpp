/*
 * Drives the ad wrapper and the ads manager against a scripted mediation service that records
 * calls and answers on demand. The tests cover loading with its retries, the life of a shown ad up
 * to its completion callback, and the revenue and consent reports. Time moves only through
 * Frames() and Advance(), so delays can be checked to within a frame or so. A show usually takes a
 * request, a frame or two until it is displayed, FinishShow(), and more frames until the callback
 * has run. Counters prove that each callback runs exactly as often as it should.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "AdsFixture.h"
#include "engine/net/Reachability.h"

namespace {

using platform::AdEvent;
using platform::AdFormat;
using platform::RewardTiming;

// A locale that writes 1234.5 as "1.234,5".
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Each character of the string is a group size, not a digit: \3 means groups of three,
    // repeated to the left.
    std::string do_grouping() const override { return "\3"; }
};

class MediationTest : public AdsTest {
protected:
    void SetUp() override { AdsTest::SetUp(); }
    // Both units must have an ad loaded before a test asks for a show, or the request would take
    // the path for an ad that is not ready.
    void StartReady() {
        StartGame();
        ASSERT_TRUE(Wrapper().isRewardedVideoAvailable());
        ASSERT_TRUE(Wrapper().IsLoadInterstitial());
    }
    // The times come in call order, so the gap between neighbours is the delay before that retry.
    std::vector<double> LoadTimes(AdFormat format) const {
        std::vector<double> times;
        for (const auto& call : mediation->CallsOf("load", format)) times.push_back(call.time);
        return times;
    }
};

TEST_F(MediationTest, RetryDelaysDoubleUpToSixteenSeconds) {
    struct Case {
        int failures;
        float seconds;
    };
    // The delay is 2 to the power of the failure count, which is capped at 4: three failures give
    // 8 seconds, four give 16, and so do five or twelve.
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{4, 16}, Case{5, 16}, Case{12, 16}})
        EXPECT_FLOAT_EQ(MediationManager::RetryDelay(c.failures), c.seconds) << c.failures;
}

TEST_F(MediationTest, FiveFailingLoadsWaitTwoFourEightSixteenAndSixteenSeconds) {
    mediation->script.loadFailures.assign(10, true);  // five per unit: loads of both units interleave
    StartGame();
    // The delays add up to 46 seconds, so a minute covers all five retries and the load that
    // fills.
    Advance(60);
    const double expected[] = {2, 4, 8, 16, 16};
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(platform::AdFormatName(format));
        auto times = LoadTimes(format);
        ASSERT_EQ(times.size(), 6u) << "five failures, then the load that fills";
        // Timers are checked once a frame, so a retry may come up to a frame late. The tolerance
        // of one and a half steps allows for that.
        for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 1.5 * STEP) << i;
    }
    EXPECT_TRUE(Wrapper().isRewardedVideoAvailable());
    // A filled load resets the attempt count. Otherwise the next failure would start with a 16
    // second wait.
    EXPECT_EQ(Wrapper().rewardedRetryAttempt, 0);
    EXPECT_EQ(Wrapper().interstitialRetryAttempt, 0);
}

TEST_F(MediationTest, OneLoadInFlightAndOneRetryTimerPerUnit) {
    // Held loads stay unanswered until AnswerLoads(), so the test decides when a load stops being
    // in flight.
    mediation->holdLoads = true;
    StartGame();
    ASSERT_EQ(Calls("load", AdFormat::Rewarded), 1u);
    Wrapper().LoadRewardedAd();
    Wrapper().LoadRewardedAd();
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 1u) << "a load is already on its way";

    mediation->script.loadFailures.assign(2, true);  // the interstitial's and the rewarded's
    mediation->AnswerLoads();
    const double firstFailure = engine::Time::time;
    // A show with nothing ready asks for a load of its own; its failure must not start a second timer.
    Counter fail;
    // Nothing is ready after the failure, so the request fails at once and starts a load outside
    // the retry timer. That is the second load.
    ads->ShowRewardedAd("booster_hint", nullptr, fail.Fn());
    EXPECT_EQ(fail.count, 1);
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 2u);
    mediation->script.loadFailures.assign(1, true);
    mediation->AnswerLoads();
    // One second is too early for the first timer. At 2.25 seconds it has fired, while a delay
    // doubled to 4 seconds by the second failure would still be running.
    Advance(1.0f);
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 2u);
    Advance(1.25f);
    auto times = LoadTimes(AdFormat::Rewarded);
    ASSERT_EQ(times.size(), 3u) << "one retry, from the first failure's timer";
    EXPECT_NEAR(times[2] - firstFailure, 2.0, STEP + 1e-6);
    mediation->AnswerLoads();
    // The third load is filled. Forty quiet seconds then show that no second timer was left
    // behind.
    Advance(40);
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 3u);
    EXPECT_TRUE(Wrapper().isRewardedVideoAvailable());
}

TEST_F(MediationTest, LoadTheServiceNeverAnswersStopsHoldingBackTheNextAfterAMinute) {
    mediation->holdLoads = true;
    StartGame();
    ASSERT_EQ(Calls("load", AdFormat::Rewarded), 1u);
    // At 59 seconds the unanswered load still blocks a new one. At 60.5 it counts as lost, or one
    // missing answer would stop this unit's loads for good.
    Advance(59);
    Wrapper().LoadRewardedAd();
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 1u);
    Advance(1.5f);
    Wrapper().LoadRewardedAd();
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 2u);
}

TEST_F(MediationTest, NoNetworkRequestsNoLoadAndStartsNoRetry) {
    engine::Reachability::SetOnline(false);
    StartGame();
    // Forty seconds exceed the first four retry delays together, 2 + 4 + 8 + 16 = 30, so a running
    // retry chain would have shown up by now.
    Advance(40);
    // Reachability is static, so it is set back before the checks and does not leave later tests
    // offline.
    engine::Reachability::SetOnline(true);
    EXPECT_EQ(Calls("load", AdFormat::Rewarded), 0u);
    EXPECT_EQ(Calls("load", AdFormat::Interstitial), 0u);
}

// A rewarded ad pays only for a reward that came between its display and its close.
TEST_F(MediationTest, RewardedAdOutcomes) {
    struct Case {
        const char* name;
        RewardTiming timing;
        bool watched;
        bool displayFailure;
        bool granted;
    };
    StartReady();
    for (const Case c : {Case{"completed", RewardTiming::BeforeClose, true, false, true},
                         Case{"skipped", RewardTiming::BeforeClose, false, false, false},
                         Case{"display failure", RewardTiming::BeforeClose, true, true, false},
                         Case{"rewarded late", RewardTiming::AfterClose, true, false, false},
                         Case{"never rewarded", RewardTiming::Never, true, false, false}}) {
        SCOPED_TRACE(c.name);
        mediation->script.rewardTiming = c.timing;
        mediation->script.displayFailure = c.displayFailure;
        ASSERT_TRUE(Wrapper().isRewardedVideoAvailable());
        // The cases share one game and their effects add up, so each compares with values taken
        // just before its own show.
        const int shares = Saved().rewardShareCount;
        const size_t loads = Calls("load", AdFormat::Rewarded);
        const auto stamp = config->lastInterCappingAfterAds;
        // The clock moves on so that a newly written stamp must differ from the old one. Without
        // this an unchanged stamp would prove nothing.
        clock->AdvanceSeconds(60);
        Counter success, fail;
        ads->ShowRewardedAd("revive_time", success.Fn(), fail.Fn());
        EXPECT_TRUE(Wrapper().showingVideoAds);
        Frames(1);
        // An ad that failed to display is not on screen, so there is nothing to finish.
        if (!c.displayFailure) mediation->FinishShow(c.watched);
        Frames(2);
        // Exactly one of the two callbacks runs, in all five cases.
        EXPECT_EQ(success.count, c.granted ? 1 : 0);
        EXPECT_EQ(fail.count, c.granted ? 0 : 1);
        EXPECT_EQ(Saved().rewardShareCount, shares + (c.granted ? 1 : 0));
        // Only a granted reward moves the interstitial capping stamp. A skipped or failed ad must
        // leave it alone.
        EXPECT_EQ(config->lastInterCappingAfterAds == stamp, !c.granted);
        EXPECT_FALSE(Wrapper().showingVideoAds);
        EXPECT_FALSE(ads->IsControlBlocked());
        EXPECT_LT(ads->_timeWatchAds, 1.0f);
        EXPECT_EQ(Calls("load", AdFormat::Rewarded), loads + 1) << "a new load after the ad";
        mediation->script.displayFailure = false;
        Frames(2);
    }
    // The count covers the whole loop: of five shows only the completed one reports a completion.
    // The late reward does not.
    const auto completions = attribution->Count("af_rewarded_ad_completed");
    EXPECT_EQ(completions, 1) << "only the reward inside the ad counts";
}

TEST_F(MediationTest, RewardedEventsInOrder) {
    StartReady();
    // Loading and start-up have reported events already. They are dropped so that only this show's
    // are compared.
    attribution->Clear();
    ads->ShowRewardedAd("daily_claim_bonus", nullptr, nullptr);
    Frames(1);
    mediation->FinishShow(true);
    Frames(2);
    const std::vector<std::string> expected = {"af_rewarded_ad_eligible", "af_rewarded_displayed",
                                               "af_rewarded_displayed", "af_rewarded_ad_completed",
                                               "af_rewarded_api_called"};
    auto names = attribution->Names();
    std::vector<std::string> adEvents;
    // Other events may come in between. Only names that begin with af_rewarded count, and their
    // order must match exactly, the doubled display event included.
    for (const auto& n : names)
        if (n.rfind("af_rewarded", 0) == 0) adEvents.push_back(n);
    EXPECT_EQ(adEvents, expected);
}

TEST_F(MediationTest, InterstitialWithNoneLoadedFinishesOnTheNextFrameAndAsksForALoad) {
    mediation->holdLoads = true;
    StartGame();
    const size_t loads = Calls("load", AdFormat::Interstitial);
    mediation->AnswerLoads();  // fills
    // The load was filled, then the ad is marked not ready. No load is in flight now, so the
    // request below is free to start one.
    mediation->SetReady(AdFormat::Interstitial, Wrapper().InterUnit(), false);
    Counter finished;
    ads->ShowInterstitial("rechallenge", finished.Fn());
    // The completion must not run inside the call itself, but on the next frame, even though there
    // is no ad to show.
    EXPECT_EQ(finished.count, 0);
    Frames(1);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(Calls("load", AdFormat::Interstitial), loads + 1);
}

// A request while another is on its way ends at once and leaves the first one's completion alone.
TEST_F(MediationTest, RequestWhileOneIsOnItsWay) {
    StartReady();
    Counter first, second;
    ads->ShowInterstitial("inter_win", first.Fn());
    ads->ShowInterstitial("back_home", second.Fn());
    // The refused request is completed before the call returns, so its caller is not left waiting.
    // The first one is still open.
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(first.count, 0);
    Frames(2);
    EXPECT_EQ(mediation->CallsOf("show", AdFormat::Interstitial).back().placement, "inter_win");
    mediation->FinishShow(true);
    Frames(2);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);

    Counter success, fail, otherSuccess, otherFail;
    ads->ShowRewardedAd("revive_time", success.Fn(), fail.Fn());
    ads->ShowRewardedAd("booster_hint", otherSuccess.Fn(), otherFail.Fn());
    EXPECT_EQ(otherFail.count, 1);
    // The refused request must not overwrite the placement, or the first ad would be reported
    // under the wrong name.
    EXPECT_EQ(Wrapper()._rewardPlacement, "revive_time");
    Frames(1);
    mediation->FinishShow(true);
    Frames(2);
    EXPECT_EQ(success.count, 1);
    EXPECT_EQ(fail.count, 0);
    EXPECT_EQ(otherSuccess.count, 0);
}

// A completion that asks for the next ad keeps that request's completion and placement.
TEST_F(MediationTest, CompletionThatStartsANewRequestKeepsIt) {
    StartReady();
    Counter second;
    // The inner request is made from inside the first one's completion. The wrapper must have
    // closed the first request by then, and must not clear its state afterwards, or it would wipe
    // the new completion and placement.
    ads->ShowInterstitial("inter_win", [&] {
        mediation->SetReady(AdFormat::Interstitial, Wrapper().InterUnit(), true);
        ads->ShowInterstitial("retry", second.Fn());
    });
    Frames(2);
    mediation->FinishShow(true);
    Frames(1);
    // The completion has run, yet a request is in flight: it is the inner one, and the next frame
    // displays it.
    EXPECT_TRUE(Wrapper().IsInterstitialInFlight());
    EXPECT_EQ(Wrapper().interPlacement, "retry");
    Frames(1);
    ASSERT_TRUE(mediation->IsShowing());
    mediation->FinishShow(true);
    Frames(2);
    EXPECT_EQ(second.count, 1);

    Counter again;
    // The same nesting for rewarded ads, which keep their own completion and placement.
    ads->ShowRewardedAd("revive_time", [&] {
        mediation->SetReady(AdFormat::Rewarded, Wrapper().RewardUnit(), true);
        ads->ShowRewardedAd("revive_bomb", again.Fn(), nullptr);
    }, nullptr);
    Frames(1);
    mediation->FinishShow(true);
    Frames(3);
    ASSERT_TRUE(Wrapper().IsRewardedInFlight());
    mediation->FinishShow(true);
    Frames(2);
    EXPECT_EQ(again.count, 1);
}

TEST_F(MediationTest, RewardedAdThatNeverReportsItsCloseFailsAfterItsTimeOut) {
    StartReady();
    Wrapper().rewardedTimeout = 30;
    Counter success, fail;
    ads->ShowRewardedAd("revive_time", success.Fn(), fail.Fn());
    Frames(1);
    // DropShow ends the show without any event, as if the service had lost it, so only the
    // time-out can end the request.
    ASSERT_TRUE(mediation->DropShow());
    Advance(29);
    EXPECT_EQ(fail.count, 0);
    EXPECT_TRUE(Wrapper().showingVideoAds);
    // 29 + 1.5 seconds is just past the limit of 30. The request fails once and the wrapper is
    // free for the next show.
    Advance(1.5f);
    EXPECT_EQ(fail.count, 1);
    EXPECT_FALSE(Wrapper().showingVideoAds);
    Frames(2);
    Counter next;
    ads->ShowRewardedAd("booster_hint", next.Fn(), nullptr);
    Frames(1);
    ASSERT_TRUE(mediation->FinishShow(true));
    Frames(2);
    EXPECT_EQ(next.count, 1);
    // The later ad's reward goes to its own callback only. The request that timed out gets neither
    // a late success nor a second failure.
    EXPECT_EQ(success.count, 0);
    EXPECT_EQ(fail.count, 1);
}

TEST_F(MediationTest, ErrorPathRunsTheCompletionOnce) {
    StartReady();
    Counter finished;
    ads->ShowInterstitial("inter_win", finished.Fn());
    Frames(2);
    // The show is dropped so that the two events below, sent by hand, are the only ones that can
    // end the request.
    ASSERT_TRUE(mediation->DropShow());
    AdEvent failed;
    failed.kind = AdEvent::Kind::DisplayFailed;
    failed.format = AdFormat::Interstitial;
    failed.errorMessage = "broken";
    mediation->Emit(failed);
    AdEvent hidden = failed;
    hidden.kind = AdEvent::Kind::Hidden;
    // Both events end a show. The second finds the request already closed and must not run its
    // completion again.
    mediation->Emit(hidden);
    Frames(2);
    EXPECT_EQ(finished.count, 1);

    Counter success, fail;
    ads->ShowRewardedAd("revive_time", success.Fn(), fail.Fn());
    Frames(1);
    ASSERT_TRUE(mediation->DropShow());
    failed.format = hidden.format = AdFormat::Rewarded;
    mediation->Emit(failed);
    mediation->Emit(hidden);
    Frames(2);
    EXPECT_EQ(fail.count, 1);
    EXPECT_EQ(success.count, 0);
}

TEST_F(MediationTest, RevenueReportsCarryOnlyFiniteNonNegativeValuesInInvariantText) {
    StartReady();
    // The locale owns the new facet and deletes it. The change applies to the whole process, so
    // the previous locale is kept and set back after the loop.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    struct Case {
        double revenue;
        bool reported;
    };
    // Zero is valid revenue and is reported. NaN, infinity and negative amounts must produce no
    // report at all.
    for (const Case c : {Case{0.0125, true}, Case{0, true}, Case{std::numeric_limits<double>::quiet_NaN(), false},
                         Case{std::numeric_limits<double>::infinity(), false}, Case{-0.5, false}}) {
        SCOPED_TRACE(c.revenue);
        analytics->Clear();
        attribution->Clear();
        AdEvent paid;
        paid.kind = AdEvent::Kind::RevenuePaid;
        paid.format = AdFormat::Interstitial;
        paid.info.adUnitIdentifier = Wrapper().InterUnit();
        paid.info.adFormat = "INTER";
        paid.info.networkName = "StandInNetwork";
        paid.info.placement = "inter_win";
        paid.info.revenue = c.revenue;
        mediation->Emit(paid);
        Frames(1);
        EXPECT_EQ(analytics->Events("ad_impression").size(), c.reported ? 1u : 0u);
        EXPECT_EQ(analytics->Events("ad_impression_zumo").size(), c.reported ? 1u : 0u);
        EXPECT_EQ(attribution->revenueReports.size(), c.reported ? 4u : 0u) << "interstitials report four times";
        // The rejected cases have no impression, so impressions[0] below would be out of range.
        if (!c.reported) continue;
        const auto impressions = analytics->Events("ad_impression");
        const auto* value = impressions[0].Find("value");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->number, c.revenue);
        for (const auto& report : attribution->revenueReports) {
            bool found = false;
            // Reports name the amount either value or Revenue, and each must carry one of them.
            // Under the comma locale a plain conversion would give 0,0125.
            for (const auto& [name, text] : report.values)
                if (name == "value" || name == "Revenue") {
                    found = true;
                    EXPECT_EQ(text, c.revenue == 0 ? "0" : "0.0125");
                }
            EXPECT_TRUE(found);
        }
    }
    std::locale::global(previous);
    EXPECT_EQ(MediationManager::RevenueText(1234.5), "1234.5");
}

TEST_F(MediationTest, ConsentComesFromTheServiceAndItsFlowIsOffered) {
    StartReady();
    // The region changes between the two calls, so the wrapper has to ask the service each time
    // and may not keep the first answer.
    mediation->script.consentRegion = true;
    EXPECT_TRUE(Wrapper().IsConsent());
    mediation->script.consentRegion = false;
    EXPECT_FALSE(Wrapper().IsConsent());
    Wrapper().LoadAndShowCmpFlow();
    EXPECT_EQ(Calls("consent", AdFormat::Interstitial), 1u);
}

}  // namespace
