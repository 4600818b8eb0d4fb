/*
 * Collects closures from any thread under one mutex and runs them in posting order on the thread
 * that calls Drain.
 */
#include "engine/core/Dispatch.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void MainThreadDispatcher::PostIfAlive(std::weak_ptr<void> liveness, std::function<void()> work) {
    Post([liveness = std::move(liveness), work = std::move(work)] {
        if (!liveness.expired()) work();
    });
}

size_t MainThreadDispatcher::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Taking the whole queue lets the work run without the lock, so it may Post again; what it
        // posts waits for the next Drain.
        batch.swap(g_queue);
    }
    for (auto& work : batch) work();
    return batch.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine
