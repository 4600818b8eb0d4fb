#pragma once

namespace platform {

enum class LocationServiceStatus { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };

struct LocationInfo {
    double latitude = 0;
    double longitude = 0;
};

// The device's location service: start, stop, status and the last known position. Main thread only.
class ILocationService {
public:
    virtual ~ILocationService() = default;
    // The user has switched the service on for this game.
    virtual bool isEnabledByUser() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual LocationServiceStatus status() = 0;
    virtual LocationInfo lastData() = 0;
};

}  // namespace platform
