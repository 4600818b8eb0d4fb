#pragma once

#include <memory>

#include "platform/IServicesCheck.h"

namespace platform {

// Desktop services check: answers the status of the setting "services.dependency_status" (0, available,
// by default) on a worker thread, after "services.dependency_delay" seconds (0 by default) of the
// engine's real-time clock, which headless runs advance with the frames.
class LocalServicesCheck : public IServicesCheck {
public:
    static constexpr const char* STATUS_SETTING = "services.dependency_status";
    static constexpr const char* DELAY_SETTING = "services.dependency_delay";

    void StartCheck(std::function<void(int status)> onComplete) override;
    void SetDebugLogLevel() override { debugLogLevel = true; }

    bool debugLogLevel = false;

private:
    struct Pending;
    void Poll(const std::shared_ptr<Pending>& pending);
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace platform
