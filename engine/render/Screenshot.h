#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Screen capture: the last built frame, drawn again offscreen at the screen size and written as PNG.
// Works the same with a window, offscreen or no backend at all.
class Screenshot {
public:
    static bool SaveLastFrame(const std::string& path);
    // The screen as it stands now (the frame built again, so headless runs see it too) as opaque pixels
    // (RGBA8, top row first) at the screen size; empty when it cannot be drawn.
    static TextureData CaptureScreen();
};

}  // namespace engine
