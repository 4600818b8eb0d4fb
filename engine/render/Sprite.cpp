/*
 * Builds a one-level sprite from a texture rectangle, and picks among a sprite's levels by screen
 * density.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

const SpriteLevel* Sprite::LevelFor(float screenPixelsPerUnit) const {
    if (levels.empty()) return nullptr;
    // Stays the choice when no level is dense enough. With levels 128, 64 and 32 and a screen
    // density of 70, the threshold is 63, so 64 wins.
    const SpriteLevel* best = &levels.front();
    // Smallest level still at least as dense as the screen (a little under is invisible).
    for (const SpriteLevel& level : levels)
        if (level.pixelsPerUnit >= screenPixelsPerUnit * 0.9f) best = &level;
    return best;
}

std::shared_ptr<Sprite> Sprite::Create(TextureId texture, Rect pixelRect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    Vector2 texSize = Textures::Size(texture);
    if (pixelsPerUnit <= 0) pixelsPerUnit = 100;
    sprite->levels.push_back({texture, pixelsPerUnit});
    if (texSize.x > 0 && texSize.y > 0) {
        // An empty rectangle means the whole texture.
        if (pixelRect.width <= 0 || pixelRect.height <= 0) pixelRect = Rect(0, 0, texSize.x, texSize.y);
        sprite->uv = Rect(pixelRect.x / texSize.x, pixelRect.y / texSize.y, pixelRect.width / texSize.x,
                          pixelRect.height / texSize.y);
    }
    // 200 by 100 pixels at 100 per unit make 2 by 1 world units.
    sprite->size = Vector2(pixelRect.width, pixelRect.height) / pixelsPerUnit;
    sprite->pivot = pivot;
    if (const TextureData* data = Textures::Get(texture)) sprite->name = data->name;
    return sprite;
}

}  // namespace engine
