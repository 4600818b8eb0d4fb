#include "platform/AdStandInScript.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "platform/IAnalytics.h"
#include "platform/ReportingServices.h"

#include <nlohmann/json.hpp>

namespace platform {

RewardTiming RewardTimingFromName(const std::string& name, RewardTiming fallback) {
    if (name == "before_close") return RewardTiming::BeforeClose;
    if (name == "after_close") return RewardTiming::AfterClose;
    if (name == "never") return RewardTiming::Never;
    if (!name.empty()) engine::Log::Warning("Ads stand-in: unknown reward timing \"" + name + "\"");
    return fallback;
}

AdStandInScript AdStandInScript::FromSettings(const std::string& prefix) {
    using engine::Settings;
    AdStandInScript s;
    s.fill = Settings::GetBool(prefix + ".fill", s.fill);
    s.loadLatency = Settings::GetFloat(prefix + ".load_latency", s.loadLatency);
    s.displayFailure = Settings::GetBool(prefix + ".display_failure", s.displayFailure);
    s.rewardTiming = RewardTimingFromName(Settings::GetString(prefix + ".reward_timing"), s.rewardTiming);
    s.interstitialSeconds = Settings::GetFloat(prefix + ".interstitial_seconds", s.interstitialSeconds);
    s.rewardedSeconds = Settings::GetFloat(prefix + ".rewarded_seconds", s.rewardedSeconds);
    s.revenuePerImpression = Settings::GetFloat(prefix + ".revenue_per_impression",
                                                static_cast<float>(s.revenuePerImpression));
    s.consentRegion = Settings::GetBool(prefix + ".consent_region", s.consentRegion);
    s.countryCode = Settings::GetString(prefix + ".country_code", s.countryCode);
    s.networkName = Settings::GetString(prefix + ".network_name", s.networkName);
    // "load_failures": a count of failing loads, or a list of outcomes (true = fails).
    const std::string failures = Settings::GetJson(prefix + ".load_failures");
    if (!failures.empty()) {
        try {
            auto j = nlohmann::json::parse(failures);
            if (j.is_number_integer())
                s.loadFailures.assign(static_cast<size_t>(std::max<int64_t>(0, j.get<int64_t>())), true);
            else if (j.is_array())
                for (const auto& v : j) s.loadFailures.push_back(v.is_boolean() ? v.get<bool>() : true);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Ads stand-in: load_failures unreadable: ") + e.what());
        }
    } else if (Settings::Has(prefix + ".load_failures")) {
        s.loadFailures.assign(static_cast<size_t>(std::max(0, Settings::GetInt(prefix + ".load_failures"))), true);
    }
    return s;
}

bool AdStandInScript::NextLoadFails() {
    if (!loadFailures.empty()) {
        const bool fails = loadFailures.front();
        loadFailures.erase(loadFailures.begin());
        return fails;
    }
    return !fill;
}

void RecordAdServiceCall(const std::string& what, ServiceParams parameters) {
    try {
        ReportingServices::Analytics().LogEvent("ads_sdk_" + what, parameters);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Ads stand-in: record failed: ") + e.what());
    }
}

}  // namespace platform
