#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

class Material;
class Transform;

// Everything that shades one sprite this frame (material, effects, colour).
struct SpriteLook {
    Color color = Color::white();
    float frozenOverlay = 0;
    float frozenFrost = 0;
    Color frozenTint = Color(0.72f, 0.9f, 1.0f, 1);
    float burnAmount = 0;
    bool shadow = true;
    void Apply(const Material& material);
    // How much of a burning sprite is left to see: it fades out over the last stretch of the burn.
    static float BurnVisibility(float burnAmount);
};

// A sprite placed in the world: origin (the pivot) and the world vectors of one local unit along x and y.
struct SpritePlacement {
    Vector2 origin;
    Vector2 axisX = Vector2(1, 0);
    Vector2 axisY = Vector2(0, 1);
    static SpritePlacement FromTransform(const Transform& transform, bool flipX = false, bool flipY = false);
};

// Turns a placed sprite into screen triangles: shadow, image, then the frozen or burning passes.
class SpriteDrawer {
public:
    static void Emit(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& placement,
                     const SpriteLook& look, double time);
    // Just the image, one colour, no effects (particles and other light drawing).
    static void EmitPlain(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& placement,
                          Color color, BlendMode blend = BlendMode::Alpha);
    // True when the sprite's screen bounds miss the screen entirely.
    static bool OffScreen(const WorldView& view, const Sprite& sprite, const SpritePlacement& placement);
};

}  // namespace engine
