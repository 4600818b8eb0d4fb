#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/RecordingAnalytics.h"
#include "platform/ScriptedMediationService.h"

// What a game sent, as lines a test compares: each analytics event as "name|value|...", then each ad
// shown since call `adsMark` of the mediation service as "interstitial|placement" or "rewarded|placement".
inline std::vector<std::string> SentEvents(const platform::RecordingAnalytics& analytics,
                                           const platform::ScriptedMediationService& mediation, std::size_t adsMark) {
    std::vector<std::string> events;
    for (const auto& event : analytics.events) {
        std::string line = event.name;
        for (const auto& parameter : event.parameters) line += "|" + parameter.ValueText();
        events.push_back(line);
    }
    const auto& calls = mediation.Calls();
    for (std::size_t i = adsMark; i < calls.size(); ++i)
        if (calls[i].what == "show")
            events.push_back((calls[i].format == platform::AdFormat::Interstitial ? "interstitial|" : "rewarded|") +
                             calls[i].placement);
    return events;
}
