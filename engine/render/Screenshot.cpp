/*
 * Draws a list into a temporary offscreen target with the renderer's current size and clear
 * colour, then saves or copies the result. SaveLastFrame reuses the list already built, while
 * CaptureScreen builds a new one, which also replaces what LastFrame returns.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

bool Screenshot::SaveLastFrame(const std::string& path) {
    if (path.empty()) return false;
    OffscreenTarget target(Renderer::screenWidth(), Renderer::screenHeight());
    if (!target.ok()) return false;
    target.Draw(Renderer::LastFrame(), Renderer::clearColor());
    bool ok = target.SavePng(path);
    if (ok) Log::Info("Render: screenshot written to " + path);
    return ok;
}

TextureData Screenshot::CaptureScreen() {
    TextureData image;
    OffscreenTarget target(Renderer::screenWidth(), Renderer::screenHeight());
    if (!target.ok()) return image;
    target.Draw(Renderer::BuildFrame(), Renderer::clearColor());
    image.name = "screen_capture";
    image.width = target.width();
    image.height = target.height();
    image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Row by row, so pixel (x, y) lands at y * width + x: at width 540, (3, 2) is index 1083.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(target.PixelAt(x, y));
    return image;
}

}  // namespace engine
