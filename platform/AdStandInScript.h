#pragma once

#include <string>
#include <vector>

#include "platform/ServiceRecord.h"

namespace platform {

// When a simulated rewarded ad reports its reward.
enum class RewardTiming { BeforeClose = 0, AfterClose = 1, Never = 2 };

// How the simulated ad services behave. Read from the settings under "ads.standin" (and
// "ads.standin.app_open" for app-open ads); tests set the fields directly.
struct AdStandInScript {
    bool fill = false;                 // loads succeed (after the scripted failures); the settings turn it on
    float loadLatency = 1.0f;          // seconds from a load request to its answer
    std::vector<bool> loadFailures;    // the next loads' outcomes, true = fails; consumed in order
    bool displayFailure = false;       // every show fails to display
    RewardTiming rewardTiming = RewardTiming::BeforeClose;
    float interstitialSeconds = 5;     // countdown of an interstitial or app-open ad
    float rewardedSeconds = 10;        // what a rewarded ad must be watched for
    double revenuePerImpression = 0.01;  // US dollars
    bool consentRegion = false;
    std::string countryCode = "US";
    std::string networkName = "StandInNetwork";

    static AdStandInScript FromSettings(const std::string& prefix = "ads.standin");
    // The outcome of the next load: true when it fails.
    bool NextLoadFails();
};

RewardTiming RewardTimingFromName(const std::string& name, RewardTiming fallback);

// Writes one call or callback of a simulated ad service to the analytics stream ("ads_sdk_" + what).
void RecordAdServiceCall(const std::string& what, ServiceParams parameters);

}  // namespace platform
