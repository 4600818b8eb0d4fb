#pragma once

#include <memory>

namespace platform {

class ILocationService;

// Where the game reaches the location service: the desktop stand-in until a test sets a double
// (nullptr restores the stand-in). Main thread only.
class LocationServices {
public:
    static ILocationService& Location();
    static void SetLocation(std::shared_ptr<ILocationService> service);
};

}  // namespace platform
