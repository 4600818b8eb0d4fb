#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlDrawBackend.h"

// Every frame drawn whole on a surface of its own (nothing kept from the frame before): the reference
// for what a kept frame must show.
class WholeFrame {
public:
    WholeFrame(int width, int height) : width_(width), height_(height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        backend_ = std::make_unique<engine::SdlDrawBackend>(renderer_);
    }
    ~WholeFrame() {
        backend_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    WholeFrame(const WholeFrame&) = delete;
    WholeFrame& operator=(const WholeFrame&) = delete;

    // 0xRRGGBBAA pixels, row by row, as OffscreenTarget::PixelAt reads them.
    std::vector<uint32_t> Draw(const engine::DrawList& list, engine::Color clear) {
        backend_->DrawFrame(list, clear.WithAlpha(1));
        SDL_RenderPresent(renderer_);
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < width_; ++x) pixels.push_back((row[x] << 8) | 0xffu);
        }
        return pixels;
    }
    // Pixels of the target that are not the reference's.
    static int Differences(const engine::OffscreenTarget& target, const std::vector<uint32_t>& reference) {
        int differences = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                differences += target.PixelAt(x, y) != reference[static_cast<size_t>(y * target.width() + x)];
        return differences;
    }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::SdlDrawBackend> backend_;
};
