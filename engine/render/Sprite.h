#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// One resolution of a sprite's image; a sprite keeps a few, largest first, so drawing picks the one
// closest to the size on screen (the software backend samples without filtering).
struct SpriteLevel {
    TextureId texture = 0;
    float pixelsPerUnit = 100;
};

// A mesh vertex in world units relative to the pivot; uv runs 0..1 over the image region.
struct SpriteVertex {
    Vector2 position;
    Vector2 uv;
};

// A picture with its size in world units. Procedural sprites keep, beside the image, an edge band (for
// the frozen and burning looks) and a soft shadow mask in the same texture, so all draw as one batch.
class Sprite {
public:
    std::string name;
    std::vector<SpriteLevel> levels;
    Rect uv = Rect(0, 0, 1, 1);  // the image in the texture
    Rect edgeUv;                 // width 0: none
    Rect shadowUv;               // width 0: none
    Vector2 size = Vector2(1, 1);     // world units, the full image region
    Vector2 pivot = Vector2(0.5f, 0.5f);  // normalised over the image region
    // Empty: the image is a quad. Otherwise the triangles that cover the image (polygon sprites).
    std::vector<SpriteVertex> vertices;
    std::vector<int> indices;
    // The first this many indices cover only fully opaque texels, which may be drawn without blending.
    int interiorIndexCount = 0;
    // Polygon sprites: the outline in short steps, with outward normals, miter lengths and the room
    // inward; the shadow pass draws only the band along it that can show beside the shape.
    struct EdgePoint {
        Vector2 position;
        Vector2 normal;
        float miter = 1;
        float room = 0;
    };
    std::vector<EdgePoint> edgeLoop;
    // Where the antialiasing ring's inner vertices start (one per edge point), -1 when there is none.
    int ringFirstVertex = -1;
    float shadowSoftness = 0.1f;
    // Every texel of the image is opaque: a quad may then be drawn without blending.
    bool opaque = false;
    // Quads draw only these parts of their regions (0..1, v down): the shape, and its shadow.
    Rect imageBounds = Rect(0, 0, 1, 1);
    Rect shadowBounds = Rect(0, 0, 1, 1);
    // Multiplies the drawing colour.
    Color tint = Color::white();
    Vector2 shadowOffset = Vector2(0.06f, -0.1f);  // world units
    float shadowAlpha = 0;                         // 0: casts no shadow
    // Points inside the shape (local units) where the frozen look sparkles.
    std::vector<Vector2> sparklePoints;
    // The shared bake a tinted copy draws from (keeps its textures alive).
    std::shared_ptr<const Sprite> source;

    TextureId texture() const { return levels.empty() ? 0 : levels.front().texture; }
    float pixelsPerUnit() const { return levels.empty() ? 100 : levels.front().pixelsPerUnit; }
    // The image size in pixels of the largest level.
    Vector2 pixelSize() const { return size * pixelsPerUnit(); }
    bool hasMesh() const { return !indices.empty(); }
    // The level to draw at a density of screen pixels per world unit.
    const SpriteLevel* LevelFor(float screenPixelsPerUnit) const;

    // A sprite over a rectangle of a texture (pixels, origin top-left), pivot normalised (0.5, 0.5 centre).
    static std::shared_ptr<Sprite> Create(TextureId texture, Rect pixelRect, Vector2 pivot = Vector2(0.5f, 0.5f),
                                          float pixelsPerUnit = 100);
};

}  // namespace engine
