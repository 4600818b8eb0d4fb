#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// Collects the frame from its draw sources (world sprites, canvases) in DrawOrder and hands it to the backend.
class Renderer {
public:
    static void AddSource(DrawSource* source);
    static void RemoveSource(DrawSource* source);
    // The output size in pixels (the window's drawable size, or the offscreen surface).
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    // The size the settings "window.width" and "window.height" ask for. A side of 0 or less, or above
    // MAX_SCREEN_SIDE, takes the default side with a warning.
    static void SetScreenSizeFromSettings();
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr int MAX_SCREEN_SIDE = 8192;
    // Builds the frame's draw list from every source (also used by tests without a backend).
    static const DrawList& BuildFrame();
    static const DrawList& LastFrame();
    // The colour the backend clears to before drawing (the main camera's background).
    static Color clearColor();
    static void SetClearColor(Color color);
    static int SourceCount();
};

}  // namespace engine
