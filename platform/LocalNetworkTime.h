#pragma once

#include "platform/INetworkTime.h"

namespace platform {

// Desktop stand-in: a desktop has no network-time service, so every source answers with the device
// clock (engine::Clock::Device), and fails like a request without a connection while the device is
// offline (engine::Reachability).
class LocalNetworkTime : public INetworkTime {
public:
    void Request(NetworkTimeSource source, double timeoutSeconds, std::weak_ptr<void> owner, Callback done) override;
};

}  // namespace platform
