#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlDrawBackend;

// A software-rendered 32-bit RGBA surface (ARGB8888 order): draws frames without any display, reads pixels, writes PNG.
class OffscreenTarget {
public:
    // keepFrame: each frame is drawn only where it differs from the last (see SdlDrawBackend); false
    // draws every frame whole.
    OffscreenTarget(int width, int height, bool keepFrame = true);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Draw(const DrawList& list, Color clear);
    // 0xRRGGBBAA of a pixel (0 outside the surface).
    uint32_t PixelAt(int x, int y) const;
    Color ColorAt(int x, int y) const { return Color::FromRGBA(PixelAt(x, y)); }
    bool SavePng(const std::string& path) const;
    SdlDrawBackend& backend() { return *backend_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawBackend> backend_;
};

}  // namespace engine
