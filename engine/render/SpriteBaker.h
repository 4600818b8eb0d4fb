#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// Paints procedural sprites from a signed distance (world units, negative inside) and a colour per point.
// Each level's texture ("<name>@<level>") stacks three regions of the same layout: the image, a white
// edge band, a white soft shadow mask. The plain image alone is also a texture named "<name>".
class SpriteBaker {
public:
    using DistanceFn = std::function<float(Vector2)>;
    // Colour at a point inside the shape (straight alpha); distance is the shape's signed distance there.
    using ColorFn = std::function<Color(Vector2 point, float distance)>;

    struct Options {
        Vector2 min = Vector2(-0.5f, -0.5f);  // the shape's box in local units
        Vector2 max = Vector2(0.5f, 0.5f);
        float pad = 0.2f;                     // transparent margin, room for the shadow
        std::vector<float> pixelsPerUnit = {128, 64, 32};
        float edgeWidth = 0.12f;
        float shadowSoftness = 0.08f;
        float shadowAlpha = 0;
        Vector2 shadowOffset = Vector2(0.05f, -0.08f);
        // Image from the distance alone: coverage antialiasing only (opaque colour inside).
        bool keepColorAlpha = false;
        // When above 0, the distance is exact only within this far of the outline (where the colour
        // function still uses it); deeper texels share a coarse value, which makes big bakes quick.
        float exactWithin = 0;
    };

    static std::shared_ptr<Sprite> Bake(const std::string& name, const DistanceFn& distance, const ColorFn& color,
                                        const Options& options);

    // Small helpers for colour functions.
    static float Noise(float x, float y, uint32_t seed = 0);  // smooth value noise in [0, 1]
    static float SmoothStep(float edge0, float edge1, float x);
    static Color Mix(Color a, Color b, float t);
    static uint32_t Pack(Color c);  // to 0xRRGGBBAA
};

}  // namespace engine
