#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace engine {
class Component;
class Routine;
}

// Runs a callback once after a delay of game time, on a routine hosted by the caller's component.
class Timer {
public:
    using Task = std::function<void()>;

    // The host of the most recently scheduled call.
    static inline engine::Ref<engine::Component> behaviour;

    static void Schedule(engine::Component* _behaviour, float delay, Task task);
    static engine::Routine DoTask(Task task, float delay);
};
