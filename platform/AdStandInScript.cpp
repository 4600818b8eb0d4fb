/*
 * Turns settings into a script for how simulated ads load, show, reward and pay, and records ad
 * service calls as analytics events. FromSettings starts from the struct's defaults and replaces
 * what the settings give, warning about odd values instead of failing. NextLoadFails then uses up
 * the scripted load outcomes one by one.
 */
#include "platform/AdStandInScript.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "platform/IAnalytics.h"
#include "platform/ReportingServices.h"

#include <nlohmann/json.hpp>

namespace platform {

// Names must match exactly. An empty name counts as not set and takes the fallback silently, while
// an unknown one takes it with a warning.
RewardTiming RewardTimingFromName(const std::string& name, RewardTiming fallback) {
    if (name == "before_close") return RewardTiming::BeforeClose;
    if (name == "after_close") return RewardTiming::AfterClose;
    if (name == "never") return RewardTiming::Never;
    if (!name.empty()) engine::Log::Warning("Ads stand-in: unknown reward timing \"" + name + "\"");
    return fallback;
}

namespace {

// More scripted outcomes than any test or trial needs; a larger count would take minutes to build.
constexpr std::size_t MAX_SCRIPTED_LOADS = 1000;
constexpr float MAX_SECONDS = 600;
constexpr float MAX_REVENUE = 100;

template <class T>
std::string NumberText(T value) {
    // 32 characters hold the longest shortest-form double as well as any 64-bit count. to_chars
    // adds no terminator, so the string is cut at the end pointer it returns.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

float ReadClamped(const std::string& key, float fallback, float highest) {
    const float value = engine::Settings::GetFloat(key, fallback);
    // Written as a test for being inside the range so that NaN, which fails every comparison, is
    // caught too and ends up as 0.
    if (value >= 0 && value <= highest) return value;
    // With a highest of 600, 700 becomes 600 and -1 becomes 0.
    const float taken = value > highest ? highest : 0.0f;
    engine::Log::Warning("Ads stand-in: " + key + " of " + NumberText(value) + " is outside 0 to " +
                         NumberText(highest) + "; taken as " + NumberText(taken));
    return taken;
}

// "load_failures": a count of failing loads, or a list of outcomes (true = fails).
std::vector<bool> ReadLoadFailures(const std::string& key) {
    std::vector<bool> failures;
    const std::string text = engine::Settings::GetJson(key);
    if (text.empty()) return failures;
    try {
        const auto j = nlohmann::json::parse(text);
        if (j.is_number()) {
            const double count = j.get<double>();
            if (count > static_cast<double>(MAX_SCRIPTED_LOADS))
                engine::Log::Warning("Ads stand-in: " + key + " of " + NumberText(count) + " is above " +
                                     NumberText(MAX_SCRIPTED_LOADS) + "; taken as " + NumberText(MAX_SCRIPTED_LOADS));
            // Clamped before the cast, because converting a negative or huge double to size_t is
            // undefined. A count of 2.7 gives two failures and -3 gives none.
            const double taken = std::clamp(count, 0.0, static_cast<double>(MAX_SCRIPTED_LOADS));
            failures.assign(static_cast<std::size_t>(taken), true);
        } else if (j.is_array()) {
            for (const auto& v : j) {
                if (failures.size() == MAX_SCRIPTED_LOADS) {
                    engine::Log::Warning("Ads stand-in: " + key + " lists more than " + NumberText(MAX_SCRIPTED_LOADS) +
                                         " outcomes; the rest are ignored");
                    break;
                }
                // An entry that isn't a boolean counts as a failure: [true, 0, false] means fail,
                // fail, load.
                failures.push_back(v.is_boolean() ? v.get<bool>() : true);
            }
        } else {
            engine::Log::Warning("Ads stand-in: " + key + " is neither a count nor a list; no scripted failures");
        }
    } catch (const std::exception& e) {
        // Broken JSON throws before any outcome is added, so the script simply has no planned
        // failures.
        engine::Log::Warning("Ads stand-in: " + key + " unreadable: " + e.what());
    }
    return failures;
}

}  // namespace

// Counts and durations are clamped to what a trial can use, so a stray value neither hangs nor floods.
AdStandInScript AdStandInScript::FromSettings(const std::string& prefix) {
    using engine::Settings;
    // Each field's default doubles as the fallback for its key, so changing a default in the
    // struct changes what a missing setting means.
    AdStandInScript s;
    s.fill = Settings::GetBool(prefix + ".fill", s.fill);
    s.loadLatency = ReadClamped(prefix + ".load_latency", s.loadLatency, MAX_SECONDS);
    s.displayFailure = Settings::GetBool(prefix + ".display_failure", s.displayFailure);
    s.rewardTiming = RewardTimingFromName(Settings::GetString(prefix + ".reward_timing"), s.rewardTiming);
    s.interstitialSeconds = ReadClamped(prefix + ".interstitial_seconds", s.interstitialSeconds, MAX_SECONDS);
    s.rewardedSeconds = ReadClamped(prefix + ".rewarded_seconds", s.rewardedSeconds, MAX_SECONDS);
    s.revenuePerImpression =
        ReadClamped(prefix + ".revenue_per_impression", static_cast<float>(s.revenuePerImpression), MAX_REVENUE);
    s.consentRegion = Settings::GetBool(prefix + ".consent_region", s.consentRegion);
    s.countryCode = Settings::GetString(prefix + ".country_code", s.countryCode);
    s.networkName = Settings::GetString(prefix + ".network_name", s.networkName);
    s.loadFailures = ReadLoadFailures(prefix + ".load_failures");
    return s;
}

// Each call uses up one outcome, so call it once per load. With two scripted failures and fill on,
// loads one and two fail and later ones succeed; with fill off, every load after the list fails.
bool AdStandInScript::NextLoadFails() {
    if (!loadFailures.empty()) {
        const bool fails = loadFailures.front();
        loadFailures.erase(loadFailures.begin());
        return fails;
    }
    return !fill;
}

void RecordAdServiceCall(const std::string& what, ServiceParams parameters) {
    // Recording is a side effect of an ad call, so an analytics exception is logged here and does
    // not break the ad flow.
    try {
        ReportingServices::Analytics().LogEvent("ads_sdk_" + what, parameters);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Ads stand-in: record failed: ") + e.what());
    }
}

}  // namespace platform
