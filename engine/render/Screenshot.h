#pragma once

#include <string>

namespace engine {

// Screen capture: the last built frame, drawn again offscreen at the screen size and written as PNG.
// Works the same with a window, offscreen or no backend at all.
class Screenshot {
public:
    static bool SaveLastFrame(const std::string& path);
};

}  // namespace engine
