#pragma once

#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Picture files read and written as plain pixels (RGBA8, 0xRRGGBBAA, top row first), for tools and
// captures; drawing goes through Textures and Sprites.
class PixelImage {
public:
    // Any format SDL2_image reads (PNG for ours); nullopt, logged, when the file is missing or not a picture.
    static std::optional<TextureData> Load(const std::string& path);
    // A PNG with its alpha; false, logged, when it cannot be written.
    static bool SavePng(const TextureData& image, const std::string& path);
};

}  // namespace engine
