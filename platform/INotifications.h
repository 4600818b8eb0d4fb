#pragma once

#include <string>

namespace platform {

// Local notifications: a titled text delivered after a delay.
class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void Initialize() = 0;
    // Returns the notification's id.
    virtual int Schedule(const std::string& title, const std::string& text, double delaySeconds) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace platform
