/*
 * Runs callbacks after a delay counted in unscaled frame time. After queues the work with an
 * absolute due time, and a component on a persistent game object advances the count each frame and
 * runs what has come due. Queue and count are shared by the whole process without a lock, so calls
 * belong on the thread that updates components.
 */
#include "platform/AdStandInTimer.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

struct Pending {
    double due = 0;
    std::weak_ptr<void> liveness;
    std::function<void()> work;
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> queue;
    return queue;
}

double g_now = 0;  // unscaled seconds counted by the driver

class AdStandInClock : public engine::Component {
public:
    void Update() override {
        g_now += engine::Time::unscaledDeltaTime;
        auto& queue = Queue();
        // Due entries leave the queue before any of them runs, because work may call After or
        // Clear and invalidate the iterator.
        std::vector<Pending> due;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->due <= g_now) {
                due.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due)
            if (!p.liveness.expired() && p.work) p.work();
    }
};

engine::Ref<AdStandInClock> g_clock;

void EnsureClock() {
    if (g_clock) return;
    auto* go = engine::GameObject::Create("AdStandInClock");
    engine::DontDestroyOnLoad(go);
    g_clock = go->AddComponent<AdStandInClock>();
}

}  // namespace

void AdStandInTimer::After(float seconds, std::weak_ptr<void> liveness, std::function<void()> work) {
    EnsureClock();
    Queue().push_back({g_now + std::max(0.0f, seconds), std::move(liveness), std::move(work)});
}

size_t AdStandInTimer::PendingCount() { return Queue().size(); }

void AdStandInTimer::Clear() { Queue().clear(); }

}  // namespace platform
