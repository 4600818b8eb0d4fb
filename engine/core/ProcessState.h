#pragma once

#include <functional>

namespace engine {

// Process-wide flags that live for a run (ads removed for this run, plugged seams...) register how to
// put themselves back; a new session in the same process (tests, tools that start the game twice)
// calls Reset.
class ProcessState {
public:
    // Adds a reset; returns true so it can initialise a namespace-scope constant.
    static bool OnReset(std::function<void()> reset);
    static void Reset();
};

}  // namespace engine
