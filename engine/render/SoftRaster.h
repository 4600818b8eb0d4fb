#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// 0xAARRGGBB pixels in rows of `width`.
struct RasterImage {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};

// The software path's own drawing into a 32-bit frame in memory. A pixel belongs to a triangle when its
// centre is inside; a centre on an edge two triangles share belongs to one of them (top-left rule), so
// a cut shape covers each pixel once. Colours and texture coordinates are interpolated at the centre,
// a texture is sampled at the nearest texel (clamped at its edges) and modulated by the colour. Drawing
// inside a clip gives exactly the pixels drawing everything would give there.
class SoftRaster {
public:
    // blend: SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND or SDL_BLENDMODE_ADD.
    static void Triangles(const RasterTarget& target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                          const int* indices, size_t indexCount, const RasterImage* texture, int blend);
    static void Fill(const RasterTarget& target, const SDL_Rect& rect, uint32_t argb);
    // A rectangle of a picture the target's size onto the same place, blended with a constant alpha
    // (255: copied).
    static void Copy(const RasterTarget& target, const uint32_t* from, const SDL_Rect& rect, uint8_t alpha = 255);
};

}  // namespace engine
