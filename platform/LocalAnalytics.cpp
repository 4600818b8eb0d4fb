/*
 * Turns events and user properties into service records and appends each as one JSON line to its
 * own file. Both paths are worked out again at every call.
 */
#include "platform/LocalAnalytics.h"

namespace platform {

ServiceParams LocalAnalytics::Bundle(const ServiceParams& parameters) {
    // A linear search keeps the order of first appearance: a=1, b=2, a=3 becomes a=3, b=2.
    ServiceParams bundle;
    for (const auto& p : parameters) {
        bool replaced = false;
        for (auto& kept : bundle)
            if (kept.name == p.name) {
                kept = p;
                replaced = true;
            }
        if (!replaced) bundle.push_back(p);
    }
    return bundle;
}

std::string LocalAnalytics::EventsPath() const { return ServiceFilePath(folder_, EVENTS_FILE); }
std::string LocalAnalytics::PropertiesPath() const { return ServiceFilePath(folder_, PROPERTIES_FILE); }

void LocalAnalytics::LogEvent(const std::string& name, const ServiceParams& parameters) {
    AppendServiceLine(EventsPath(), MakeServiceRecord(EVENTS_SINK, name, Bundle(parameters)).ToJsonLine());
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    AppendServiceLine(PropertiesPath(),
                      MakeServiceRecord(PROPERTIES_SINK, name, {ServiceParam::Text("value", value)}).ToJsonLine());
}

}  // namespace platform
