#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// CPU-side RGBA8 pixels (0xRRGGBBAA per pixel, row-major, top row first); backends upload them as needed.
struct TextureData {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint64_t revision = 0;  // bumped when the pixels change
};

// The renderer's texture table. Id 0 is "no texture".
class Textures {
public:
    // Creating under a name already in use replaces that texture's pixels and keeps its id.
    static TextureId Create(const std::string& name, int width, int height, std::vector<uint32_t> rgba);
    static void Update(TextureId id, std::vector<uint32_t> rgba);
    static TextureId Find(const std::string& name);
    static const TextureData* Get(TextureId id);
    static Vector2 Size(TextureId id);
    // Frees the pixels; the id stays unused so a stale holder draws nothing rather than another image.
    static void Release(TextureId id);
    static int Count();
    // The renderer stamps every texture a frame draws, so caches can drop images nobody shows.
    static void MarkDrawn(TextureId id, long long frame);
    static long long LastDrawn(TextureId id);
    static void Clear();
    // Bumped by Clear, so caches of ids (fonts, sprites) know to rebuild.
    static int Generation();
};

}  // namespace engine
