#include "platform/LocalServicesCheck.h"

#include <thread>

#include "engine/core/Dispatch.h"
#include "engine/core/Time.h"
#include "engine/prefs/Settings.h"

namespace platform {

struct LocalServicesCheck::Pending {
    std::function<void(int)> onComplete;
    int status = 0;
    double dueAt = 0;
};

void LocalServicesCheck::StartCheck(std::function<void(int status)> onComplete) {
    auto pending = std::make_shared<Pending>();
    pending->onComplete = std::move(onComplete);
    pending->status = engine::Settings::GetInt(STATUS_SETTING, IServicesCheck::AVAILABLE);
    pending->dueAt = engine::Time::realtimeSinceStartup + engine::Settings::GetFloat(DELAY_SETTING, 0);
    Poll(pending);
}

// Waits on the main-thread queue, one drain per frame, until the delay is over; then answers on a worker.
void LocalServicesCheck::Poll(const std::shared_ptr<Pending>& pending) {
    if (engine::Time::realtimeSinceStartup < pending->dueAt) {
        engine::MainThreadDispatcher::PostIfAlive(alive_, [this, pending] { Poll(pending); });
        return;
    }
    // Answered on a worker, as the services library does, and joined at once so that a headless frame
    // sees the answer by its next frame whatever the thread scheduling.
    std::thread worker([pending] { pending->onComplete(pending->status); });
    worker.join();
}

}  // namespace platform
