#pragma once

#include <functional>
#include <memory>

namespace platform {

// Delayed work of the simulated ad services, on the engine's unscaled frame time (headless runs step it
// with Application::Step). Work whose liveness token is gone is dropped.
class AdStandInTimer {
public:
    static void After(float seconds, std::weak_ptr<void> liveness, std::function<void()> work);
    static size_t PendingCount();
    static void Clear();
};

}  // namespace platform
