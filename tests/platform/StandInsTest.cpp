#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/LocalAppOpenService.h"
#include "platform/LocalHaptics.h"
#include "platform/LocalMediationService.h"
#include "platform/LocalReviewPrompt.h"
#include "platform/LocalUrlOpener.h"
#include "platform/ScriptedHaptics.h"
#include "platform/ScriptedReviewPrompt.h"
#include "platform/ScriptedShareSheet.h"
#include "platform/ScriptedUrlOpener.h"
#include "support/LogCapture.h"

using platform::HapticPulse;
using platform::PlatformServices;

namespace {

class StandInsTest : public PlatformTest {};

TEST_F(StandInsTest, UrlOpenerAcceptsOnlyWebLinks) {
    platform::LocalUrlOpener opener;
    EXPECT_TRUE(opener.OpenURL("https://example.invalid/page"));
    EXPECT_TRUE(opener.OpenURL("http://example.invalid/"));
    // Other schemes, shell text and the empty string are all refused; the trace names the entry
    // that fails.
    for (std::string url : {"file:///etc/passwd", "javascript:alert(1)", "$(reboot)", "; rm -rf /", "",
                            "market://details?id=x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(opener.OpenURL(url));
    }
}

TEST_F(StandInsTest, ReviewStandInGrantsAndFinishes) {
    platform::LocalReviewPrompt prompt;
    std::optional<bool> granted;
    bool finished = false;
    prompt.RequestReviewFlow([&](bool ok, const std::string& error) {
        granted = ok;
        EXPECT_TRUE(error.empty());
    });
    engine::MainThreadDispatcher::Drain();
    ASSERT_TRUE(granted.has_value());
    EXPECT_TRUE(*granted);
    // The request was answered by draining the queue alone, while the launch ends only after the
    // panel's button is pressed and a frame has run.
    prompt.LaunchReviewFlow([&] { finished = true; });
    engine::Application::Step(1.0f / 60);
    EXPECT_FALSE(finished) << "the panel waits for the player";
    auto* close = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Choice0");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
    engine::Application::Step(1.0f / 60);
    EXPECT_TRUE(finished);
    EXPECT_EQ(engine::GameObject::Find("PlatformOverlay"), nullptr);
}

TEST_F(StandInsTest, ReviewDoubleScriptsAnError) {
    platform::ScriptedReviewPrompt prompt;
    prompt.requestError = "ReviewServiceUnavailable";
    // The error is only a reference inside the callback, so the pair keeps its own copy to compare
    // later.
    std::optional<std::pair<bool, std::string>> answer;
    prompt.RequestReviewFlow([&](bool ok, const std::string& error) { answer.emplace(ok, error); });
    engine::MainThreadDispatcher::Drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second, "ReviewServiceUnavailable");
    // A refused request still counts as a request, and the double launches nothing by itself.
    EXPECT_EQ(prompt.requests, 1);
    EXPECT_EQ(prompt.launches, 0);
}

TEST_F(StandInsTest, HapticsAreRecordedByKind) {
    platform::LocalHaptics local;
    local.Pulse(HapticPulse::Medium);
    local.Pulse(HapticPulse::Medium);
    local.Pulse(HapticPulse::Heavy);
    EXPECT_EQ(local.Count(HapticPulse::Medium), 2);
    EXPECT_EQ(local.Count(HapticPulse::Heavy), 1);
    EXPECT_EQ(local.Count(HapticPulse::DefaultVibration), 0);

    // The test keeps its own shared pointer so that it can read the pulses after handing the
    // double over. Unlike the counts above, this record also keeps the order.
    auto scripted = std::make_shared<platform::ScriptedHaptics>();
    PlatformServices::SetHaptics(scripted);
    PlatformServices::Haptics().Pulse(HapticPulse::Heavy);
    PlatformServices::Haptics().Pulse(HapticPulse::DefaultVibration);
    EXPECT_EQ(scripted->pulses, (std::vector<HapticPulse>{HapticPulse::Heavy, HapticPulse::DefaultVibration}));
}

TEST_F(StandInsTest, ServicesStartAsStandInsAndTakeDoubles) {
    // A dynamic_cast on a pointer gives null for another type, so this checks which implementation
    // is installed.
    EXPECT_NE(dynamic_cast<platform::LocalUrlOpener*>(&PlatformServices::UrlOpener()), nullptr);
    EXPECT_NE(dynamic_cast<platform::LocalReviewPrompt*>(&PlatformServices::ReviewPrompt()), nullptr);

    auto opener = std::make_shared<platform::ScriptedUrlOpener>();
    auto sheet = std::make_shared<platform::ScriptedShareSheet>();
    PlatformServices::SetUrlOpener(opener);
    PlatformServices::SetShareSheet(sheet);
    EXPECT_TRUE(PlatformServices::UrlOpener().OpenURL("https://example.invalid/fan-page"));
    PlatformServices::ShareSheet().Share({"t", "x", "l"}, nullptr);
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.invalid/fan-page"});
    EXPECT_EQ(sheet->Requests().size(), 1u);
    engine::MainThreadDispatcher::Drain();  // a missing callback is fine

    PlatformServices::UseLocal();
    EXPECT_NE(dynamic_cast<platform::LocalUrlOpener*>(&PlatformServices::UrlOpener()), nullptr);
}

}  // namespace

namespace {

// The ad stand-ins read their behaviour from the settings when they are made; a stray count or duration
// is clamped to what a trial can use, with a warning, instead of building 10^11 outcomes or waiting hours.
TEST_F(StandInsTest, AdStandInSettingsAreClampedToWhatATrialCanUse) {
    engine::Settings::Set("ads.standin", R"({"load_failures": 1e11, "load_latency": 1e30, "interstitial_seconds": -3,
        "rewarded_seconds": 12, "revenue_per_impression": 5000})");
    // The same 10^11 written as an integer, which does not fit in 32 bits, must be capped just
    // like the exponent form.
    engine::Settings::Set("ads.standin.app_open", R"({"load_failures": 100000000000, "load_latency": -1})");
    // Capturing starts before the services are made, because the warnings come while they are
    // constructed.
    LogCapture log;
    platform::LocalMediationService mediation;
    // A number of failures is turned into a list with one true per failure, here cut to 1000
    // entries.
    EXPECT_EQ(mediation.script.loadFailures, std::vector<bool>(1000, true));
    EXPECT_FLOAT_EQ(mediation.script.loadLatency, 600);
    EXPECT_FLOAT_EQ(mediation.script.interstitialSeconds, 0);
    EXPECT_FLOAT_EQ(mediation.script.rewardedSeconds, 12);
    EXPECT_DOUBLE_EQ(mediation.script.revenuePerImpression, 100);
    platform::LocalAppOpenService appOpen;
    EXPECT_EQ(appOpen.script.loadFailures.size(), 1000u);
    EXPECT_FLOAT_EQ(appOpen.script.loadLatency, 0);
    EXPECT_EQ(log.Count("Ads stand-in: ads.standin.load_failures of 1e+11 is above 1000; taken as 1000"), 1);
    EXPECT_EQ(log.Count("Ads stand-in: ads.standin.load_latency of 1e+30 is outside 0 to 600; taken as 600"), 1);
    EXPECT_EQ(log.Count("Ads stand-in: ads.standin.app_open.load_failures"), 1);
    // Four warnings come from the first set (failures, latency, interstitial seconds, revenue) and
    // two from the app-open set; the 12 rewarded seconds are within range and give none.
    EXPECT_EQ(log.Count("Ads stand-in:"), 6);

    // Builds 1500 outcomes where even positions are true and odd ones false. Entries 998 and 999
    // must therefore differ, which shows that the cut list keeps the given values and is not just
    // filled with failures.
    std::string list = "[true";
    for (int i = 1; i < 1500; ++i) list += i % 2 ? ",false" : ",true";
    engine::Settings::Set("ads.standin.load_failures", list + "]");
    LogCapture listLog;
    platform::LocalMediationService listed;
    ASSERT_EQ(listed.script.loadFailures.size(), 1000u);
    EXPECT_TRUE(listed.script.loadFailures[998]);
    EXPECT_FALSE(listed.script.loadFailures[999]);
    EXPECT_EQ(listLog.Count("lists more than 1000 outcomes"), 1);
}

}  // namespace
