#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The two kinds of time source a phone asks: a web server whose answers carry a "date" header, and a
// world-time service answering JSON.
enum class NetworkTimeSource { DateHeader = 0, WorldTime = 1 };

// One answer of the network time.
struct NetworkTimeReading {
    enum class Outcome {
        Time,          // utcMs holds the time
        NetworkError,  // no answer (no connection, time-out, an HTTP error status): asking again may help
        NoTime,        // an answer without a readable time, or no source to ask: asking again will not help
    };
    Outcome outcome = Outcome::NetworkError;
    int64_t utcMs = 0;    // milliseconds since 1970-01-01 UTC, when outcome is Time
    std::string problem;  // what went wrong, for a log line; empty for a time

    bool HasTime() const { return outcome == Outcome::Time; }
};

// The network time. Main thread only.
class INetworkTime {
public:
    using Callback = std::function<void(const NetworkTimeReading&)>;
    virtual ~INetworkTime() = default;
    // Asks the source for the current time. `done` runs once, on the main thread when the frame drains
    // the dispatcher (never inside this call), and not at all when `owner` has gone by then.
    virtual void Request(NetworkTimeSource source, double timeoutSeconds, std::weak_ptr<void> owner, Callback done) = 0;
};

}  // namespace platform
