/*
 * Each logging call passes the scripted-failure check, then appends a record built with the sink
 * names of LocalAnalytics; the lookups scan those vectors front to back and return copies.
 */
#include "platform/RecordingAnalytics.h"

#include <stdexcept>

#include "platform/LocalAnalytics.h"

namespace platform {

void RecordingAnalytics::MaybeFail() {
    // After ScriptFailure("x", 2) two calls throw "x" and the third is recorded.
    if (failures_ <= 0) return;
    --failures_;
    throw std::runtime_error(failure_);
}

void RecordingAnalytics::LogEvent(const std::string& name, const ServiceParams& parameters) {
    // Comes before the append, so a throwing call leaves no record.
    MaybeFail();
    events.push_back(MakeServiceRecord(LocalAnalytics::EVENTS_SINK, name, LocalAnalytics::Bundle(parameters)));
}

void RecordingAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    MaybeFail();
    // The value is the only parameter, which is why PropertyValues reads index 0.
    properties.push_back(MakeServiceRecord(LocalAnalytics::PROPERTIES_SINK, name, {ServiceParam::Text("value", value)}));
}

std::vector<std::string> RecordingAnalytics::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

std::vector<ServiceRecord> RecordingAnalytics::Events(const std::string& name) const {
    std::vector<ServiceRecord> found;
    for (const auto& e : events)
        if (e.name == name) found.push_back(e);
    return found;
}

std::vector<std::string> RecordingAnalytics::PropertyValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& p : properties)
        if (p.name == name) values.push_back(p.parameters.empty() ? "" : p.parameters[0].text);
    return values;
}

}  // namespace platform
