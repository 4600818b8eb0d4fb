#pragma once

#include <functional>
#include <memory>

namespace engine {

// Work posted from any thread and run on the main thread when the frame drains the queue.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> work);
    // Runs the work only if the liveness token is still alive when the queue is drained.
    static void PostIfAlive(std::weak_ptr<void> liveness, std::function<void()> work);
    static size_t Drain();
    static void Clear();
};

// Owned by whoever awaits a completion; a completion holding a weak copy does nothing once it is gone.
class Liveness {
public:
    Liveness() : token_(std::make_shared<char>(0)) {}
    std::weak_ptr<void> Watch() const { return token_; }
    void Revoke() { token_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace engine
