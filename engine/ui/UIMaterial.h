#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// How an image draws beyond its colour: a tint, a texture offset and scale (scrolling textures) and a blend.
// Shared between images by pointer; an image that changes its own takes a copy first.
struct UIMaterial {
    Color tint = Color::white();
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace engine
