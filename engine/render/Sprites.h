#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class PolygonLook { Wood = 0, Plain = 1 };

struct PolygonSpriteOptions {
    PolygonLook look = PolygonLook::Wood;
    Color color = Color::white();  // painted into the image
    float rimWidth = 0.1f;         // darker edge, world units
    float pixelsPerUnit = 48;
    float shadowAlpha = 0.45f;
};

// Sprites by id, so data files can name them. Built-in ones are painted on first use:
// "square", "circle", "soft_circle", "ring", "rounded_rect", "pill", "screw", "screw_slot", "star",
// "arrow", "wood", "shadow", "hole", "plate_hole", "sparkle", "particle", and "icon/<name>" (see Icons).
class Sprites {
public:
    // Null (logged once per name) when unknown.
    static std::shared_ptr<Sprite> Get(const std::string& name);
    static bool Has(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    // Paints every built-in sprite and icon now (start-up), rather than on first use.
    static void PreloadBuiltIns();
    static std::vector<std::string> BuiltInNames();

    // A plate or board outline in local units (either winding, concave allowed): its triangles, a
    // margin ring for antialiasing and shadow, wood grain or a plain face, an edge shade. Bakes are
    // shared between outlines with the same look and colour.
    static std::shared_ptr<Sprite> Polygon(const std::vector<Vector2>& outline,
                                           const PolygonSpriteOptions& options = {});
    // Drops every registered sprite (tests); built-ins are painted again on next use.
    static void Clear();
};

}  // namespace engine
