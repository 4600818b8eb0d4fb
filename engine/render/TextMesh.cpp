/*
 * Draws a string by having Fonts render it to an image at a pixel size suited to the zoom, then
 * wrapping that image in a temporary Sprite for SpriteDrawer. The quad is sized in local units and
 * its pivot is set from the anchor, so the usual placement code does the rest. Registration with
 * WorldRenderer follows enabling, disabling and destruction.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {

// Text pixel sizes step by 2 so a zooming camera does not render every size in between.
int PixelSizeFor(float characterSize, float pixelsPerUnit) {
    // Halving, rounding and doubling gives even sizes: 0.6 units at 48 pixels per unit is 28.8,
    // which becomes 28. Outside 6 to 256 the image is stretched instead.
    int px = static_cast<int>(std::lround(characterSize * pixelsPerUnit / 2)) * 2;
    return std::clamp(px, 6, 256);
}

Vector2 AnchorOffset(TextAnchor anchor, Vector2 size) {
    // Relies on the enum running row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1, giving (-width, height / 2).
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // Offset of the text box's top-left corner from the transform, in world units (y up).
    return {-size.x * 0.5f * static_cast<float>(column), size.y * 0.5f * static_cast<float>(row)};
}

}  // namespace

TextMesh::~TextMesh() { WorldRenderer::Remove(this); }

void TextMesh::OnEnable() { WorldRenderer::Add(this); }
void TextMesh::OnDisable() { WorldRenderer::Remove(this); }

std::unique_ptr<Component> TextMesh::Clone() const {
    auto c = std::make_unique<TextMesh>();
    c->text = text;
    c->font = font;
    c->characterSize = characterSize;
    c->color = color;
    c->anchor = anchor;
    c->shadowColor = shadowColor;
    c->shadowOffset = shadowOffset;
    c->sortingOrder = sortingOrder;
    c->sortingLayerID = sortingLayerID;
    return c;
}

Vector2 TextMesh::Size() const {
    if (text.empty()) return {};
    float ppu = Camera::main()->pixelsPerUnit();
    int px = PixelSizeFor(characterSize, ppu);
    Vector2 pixels = Fonts::Measure(text, font, px);
    // Dividing by the rounded pixel size cancels the zoom: 140 pixels measured at size 28 with
    // characterSize 0.6 is 3 units. The transform's scale is not included.
    return pixels * (characterSize / static_cast<float>(px));
}

void TextMesh::EmitWorld(DrawList& list, const WorldView& view) {
    if (text.empty() || color.a <= 0) return;
    SpritePlacement pl = SpritePlacement::FromTransform(*transform());
    float scale = std::max(pl.axisX.magnitude(), pl.axisY.magnitude());
    int px = PixelSizeFor(characterSize * scale, view.pixelsPerUnit);
    TextImage image = Fonts::Render(text, font, px);
    if (!image.texture) return;
    // Scale raised the pixel size above for sharpness but is left out here, because the
    // placement's axes apply it again when drawing.
    float unitsPerPixel = characterSize / static_cast<float>(px);
    Sprite quad;
    quad.levels.push_back({image.texture, 1 / unitsPerPixel});
    quad.size = Vector2(static_cast<float>(image.width), static_cast<float>(image.height)) * unitsPerPixel;
    // Measured from the lower left as a fraction, MiddleCenter gives pivot (0.5, 0.5) and
    // UpperLeft gives (0, 1).
    Vector2 corner = AnchorOffset(anchor, quad.size);
    // Pivot so the anchor point sits on the transform.
    quad.pivot = Vector2(-corner.x / quad.size.x, 1 - corner.y / quad.size.y);
    if (SpriteDrawer::OffScreen(view, quad, pl)) return;
    SpriteLook look;
    look.shadow = false;
    // The shadow is the same quad, emitted first so that the text covers it. Time can be 0 because
    // this look has no frozen or burning effect to animate.
    if (shadowColor.a > 0) {
        SpritePlacement shadowPl = pl;
        shadowPl.origin += shadowOffset * scale;
        look.color = shadowColor;
        SpriteDrawer::Emit(list, view, quad, shadowPl, look, 0);
    }
    look.color = color;
    SpriteDrawer::Emit(list, view, quad, pl, look, 0);
}

}  // namespace engine
