/*
 * Plays back queued location statuses while running and counts the starts and stops.
 */
#pragma once

#include <deque>

#include "platform/ILocationService.h"

namespace platform {

// Test double: after Start, status() answers the scripted statuses in turn, then `settled`.
class ScriptedLocationService : public ILocationService {
public:
    bool isEnabledByUser() override { return enabled; }
    void Start() override {
        ++starts;
        running = true;
    }
    void Stop() override {
        ++stops;
        running = false;
    }
    LocationServiceStatus status() override {
        if (!running) return LocationServiceStatus::Stopped;
        if (statuses.empty()) return settled;
        // Each read uses up one entry: with two queued, the first two calls return them and the
        // third returns settled. Reads while stopped return earlier and leave the queue alone, so
        // it survives a Stop and a later Start.
        LocationServiceStatus next = statuses.front();
        statuses.pop_front();
        return next;
    }
    LocationInfo lastData() override { return position; }

    bool enabled = true;
    std::deque<LocationServiceStatus> statuses;
    LocationServiceStatus settled = LocationServiceStatus::Running;
    LocationInfo position;
    bool running = false;
    int starts = 0;
    int stops = 0;
};

}  // namespace platform
