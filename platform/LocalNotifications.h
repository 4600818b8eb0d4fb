#pragma once

#include <string>

#include "platform/INotifications.h"

namespace platform {

// Desktop stand-in: every call is appended as one JSON line to <data dir>/notifications.jsonl.
class LocalNotifications : public INotifications {
public:
    static constexpr const char* FILE_NAME = "notifications.jsonl";

    void Initialize() override;
    int Schedule(const std::string& title, const std::string& text, double delaySeconds) override;
    void CancelAll() override;

private:
    void Append(const std::string& line);
    int nextId_ = 1;
};

}  // namespace platform
