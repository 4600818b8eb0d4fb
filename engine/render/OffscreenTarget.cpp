/*
 * Owns a surface in memory, a software renderer that draws into it and a backend that turns draw
 * lists into calls on that renderer. They are created in that order, and a failure leaves the
 * renderer null, which ok() reports and Draw takes as a reason to do nothing. PixelAt and SavePng
 * read the surface directly.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/SdlDrawBackend.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height, bool keepFrame)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    // ARGB8888: the layout SDL's software blitters are quickest with.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(std::string("Render: offscreen surface failed: ") + SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlDrawBackend>(renderer_, surface_->format->format, keepFrame);
}

OffscreenTarget::~OffscreenTarget() {
    // Torn down in reverse order of creation, since the backend uses the renderer and the renderer
    // draws into the surface.
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const DrawList& list, Color clear) {
    if (!renderer_) return;
    backend_->DrawFrame(list, clear.WithAlpha(1));
    SDL_RenderPresent(renderer_);
}

uint32_t OffscreenTarget::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Pitch is in bytes and may exceed width * 4, so the row is found through a byte pointer.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
    uint32_t argb = row[x];
    // The shift drops alpha and makes room for 255: 0x80FF8040 becomes 0xFF8040FF.
    return (argb << 8) | 0xFFu;  // the surface is opaque; blending leaves stray alpha values
}

bool OffscreenTarget::SavePng(const std::string& path) const {
    if (!surface_) return false;
    // Copy into an opaque RGB surface so the PNG has no stray alpha from blending.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) Log::Error("Render: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace engine
