/*
 * Keeps one started routine's coroutine handle together with its host and progress flags, and
 * destroys the coroutine frame when the last shared owner lets go.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

struct RoutineState {
    Routine::Handle handle = nullptr;
    const Component* host = nullptr;
    std::shared_ptr<LifeToken> hostToken;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

}  // namespace engine
