#pragma once

#include <string>

#include "platform/IAnalytics.h"

namespace platform {

// Desktop analytics: each event a line of "analytics.jsonl", each user property a line of
// "user_properties.jsonl", in the data folder. A parameter name given twice keeps its first place and
// its last value, as a service's parameter bundle would.
class LocalAnalytics : public IAnalytics {
public:
    static constexpr const char* EVENTS_FILE = "analytics.jsonl";
    static constexpr const char* PROPERTIES_FILE = "user_properties.jsonl";
    static constexpr const char* EVENTS_SINK = "analytics";
    static constexpr const char* PROPERTIES_SINK = "user_property";

    // Empty folder: the application's data folder at the time of each record.
    explicit LocalAnalytics(std::string folder = "") : folder_(std::move(folder)) {}

    void LogEvent(const std::string& name, const ServiceParams& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    static ServiceParams Bundle(const ServiceParams& parameters);
    std::string EventsPath() const;
    std::string PropertiesPath() const;

private:
    std::string folder_;
};

}  // namespace platform
