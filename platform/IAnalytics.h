#pragma once

#include <string>

#include "platform/ServiceRecord.h"

namespace platform {

// The analytics service: named events with ordered parameters, and user properties. Main thread.
// An implementation may throw; callers catch at their boundary.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& name, const ServiceParams& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace platform
