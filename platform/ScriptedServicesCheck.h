#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/IServicesCheck.h"

namespace platform {

// Tests: holds the check until the test answers it with Finish(status), which runs the continuation on
// a worker thread (joined before Finish returns). throwOnStart makes StartCheck throw.
class ScriptedServicesCheck : public IServicesCheck {
public:
    void StartCheck(std::function<void(int status)> onComplete) override {
        ++starts;
        if (!throwOnStart.empty()) throw std::runtime_error(throwOnStart);
        pending_ = std::move(onComplete);
    }
    void SetDebugLogLevel() override { debugLogLevel = true; }

    bool HasPending() const { return static_cast<bool>(pending_); }
    void Finish(int status) {
        auto done = std::move(pending_);
        pending_ = nullptr;
        if (!done) return;
        std::thread worker([&done, status] { done(status); });
        worker.join();
    }

    std::string throwOnStart;
    int starts = 0;
    bool debugLogLevel = false;

private:
    std::function<void(int)> pending_;
};

}  // namespace platform
