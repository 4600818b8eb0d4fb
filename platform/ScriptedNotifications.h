/*
 * Collects scheduled notifications in memory, numbering them from 1, and delivers none of them.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/INotifications.h"

namespace platform {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    double delaySeconds = 0;
};

// Test double: keeps what was scheduled; CancelAll empties it and is counted.
class ScriptedNotifications : public INotifications {
public:
    void Initialize() override { ++initializations; }
    int Schedule(const std::string& title, const std::string& text, double delaySeconds) override {
        // The id stored here is the one returned. CancelAll leaves nextId alone, so ids are not
        // reused: after 1 and 2 are cancelled, the next is 3.
        scheduled.push_back({nextId, title, text, delaySeconds});
        return nextId++;
    }
    void CancelAll() override {
        scheduled.clear();
        ++cancelAllCalls;
    }

    std::vector<ScheduledNotification> scheduled;
    int initializations = 0;
    int cancelAllCalls = 0;
    int nextId = 1;
};

}  // namespace platform
