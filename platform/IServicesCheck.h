#pragma once

#include <functional>

namespace platform {

// The services library's start-up: checks (and where it can, repairs) the device's prerequisites.
// The completion gets the status (0 = available) and may run on a worker thread; StartCheck may throw.
class IServicesCheck {
public:
    static constexpr int AVAILABLE = 0;
    virtual ~IServicesCheck() = default;
    virtual void StartCheck(std::function<void(int status)> onComplete) = 0;
    // The services library's log level switched to debug (the stand-in only notes it).
    virtual void SetDebugLogLevel() {}
};

}  // namespace platform
