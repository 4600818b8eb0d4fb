/*
 * Moves images between files and TextureData, whose pixels are tightly packed 0xRRGGBBAA values
 * with no gaps between rows. Load decodes any format SDL_image can read and converts it to that
 * layout; SavePng wraps the same layout in a surface and writes it. Failures are logged and
 * returned as nullopt or false.
 */
#include "engine/render/PixelImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::optional<TextureData> PixelImage::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("PixelImage: cannot read " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    // RGBA8888 is a packed format: each pixel is the uint32 0xRRGGBBAA whatever the byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    // The conversion made a new surface, so the decoded one is released before the result is
    // checked, covering both outcomes.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("PixelImage: cannot convert " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    TextureData image;
    image.name = path;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    // Copied row by row because the surface's pitch may include padding that the packed vector
    // lacks.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * sizeof(uint32_t));
    SDL_FreeSurface(rgba);
    return image;
}

bool PixelImage::SavePng(const TextureData& image, const std::string& path) {
    // The pixel count must match the size exactly, since SDL reads the buffer on the strength of
    // width and height alone.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        Log::Error("PixelImage: nothing to write to " + path);
        return false;
    }
    // The surface borrows the vector's memory without copying, so freeing it later leaves the
    // pixels alone; the cast is needed because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        Log::Error(std::string("PixelImage: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("PixelImage: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
