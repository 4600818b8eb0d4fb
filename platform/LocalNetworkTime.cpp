/*
 * Takes a reading at once, from the device clock or as an offline error, and hands it over later
 * through the main-thread queue.
 */
#include "platform/LocalNetworkTime.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/net/Reachability.h"

namespace platform {

// The source and the timeout have no effect on the answer.
void LocalNetworkTime::Request(NetworkTimeSource, double, std::weak_ptr<void> owner, Callback done) {
    NetworkTimeReading reading;
    if (engine::Reachability::IsOnline()) {
        reading.outcome = NetworkTimeReading::Outcome::Time;
        reading.utcMs = engine::Clock::Device().UtcNowMs();
    } else {
        reading.outcome = NetworkTimeReading::Outcome::NetworkError;
        reading.problem = "device clock: the device is offline";
    }
    // The reading keeps the time of the request, not of the delivery.
    engine::MainThreadDispatcher::PostIfAlive(std::move(owner), [done = std::move(done), reading] {
        if (done) done(reading);
    });
}

}  // namespace platform
