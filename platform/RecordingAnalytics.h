#pragma once

#include <string>
#include <vector>

#include "platform/IAnalytics.h"
#include "platform/ServiceRecord.h"

namespace platform {

// Tests: keeps every event and user property in memory, as the desktop streams would write them.
// A scripted error makes the next calls throw.
class RecordingAnalytics : public IAnalytics {
public:
    void LogEvent(const std::string& name, const ServiceParams& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    std::vector<ServiceRecord> events;
    std::vector<ServiceRecord> properties;

    // The next `count` calls (events or properties) throw std::runtime_error(error).
    void ScriptFailure(std::string error, int count = 1) {
        failure_ = std::move(error);
        failures_ = count;
    }

    std::vector<std::string> EventNames() const;
    // Events of that name, in order.
    std::vector<ServiceRecord> Events(const std::string& name) const;
    // Values set for that property, in order.
    std::vector<std::string> PropertyValues(const std::string& name) const;
    void Clear() {
        events.clear();
        properties.clear();
    }

private:
    void MaybeFail();
    std::string failure_;
    int failures_ = 0;
};

}  // namespace platform
