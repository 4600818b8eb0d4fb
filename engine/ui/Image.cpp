/*
 * Builds the geometry of a picture or flat colour and sends it to the draw list. Emit works from
 * back to front: shadow, body, then rim fade and border, all from one rounded outline. A partly
 * filled image leaves that path after the shadow and has its outline clipped by EmitFilled
 * instead. The picture comes from a plain texture id or a sprite asset, and `sprite` holds the
 * texture in both cases, so code can test it alone. While enabled, the image is also listed as a
 * layout element with its native size as preferred size.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace engine {

void Image::SetSprite(TextureId texture) {
    sprite = texture;
    // A leftover asset would still decide the native size and the level drawn, so it has to go.
    spriteAsset_.reset();
}

void Image::SetSprite(std::shared_ptr<Sprite> asset) {
    spriteAsset_ = std::move(asset);
    // Tests the member because the parameter has been moved from. A null asset clears the texture
    // but leaves uvRect as it was.
    sprite = spriteAsset_ ? spriteAsset_->texture() : 0;
    if (spriteAsset_) uvRect = spriteAsset_->uv;
}

void Image::SetSprite(const std::string& name) {
    // Textures are tried first, so a texture hides a sprite of the same name.
    if (TextureId id = Textures::Find(name)) {
        SetSprite(id);
        return;
    }
    if (Sprites::Has(name)) {
        SetSprite(Sprites::Get(name));
        return;
    }
    SetSprite(TextureId{0});
    Log::Warning("UI: no sprite or texture named '" + name + "' for image '" + gameObject()->name + "'");
}

Vector2 Image::NativeSize() const {
    if (spriteAsset_) return spriteAsset_->pixelSize();
    if (!sprite) return {0, 0};
    Vector2 s = Textures::Size(sprite);
    // A negative uv extent still covers texture area, hence the absolute values: a 256 pixel wide
    // texture with a uv width of -0.5 is 128 wide.
    return {s.x * std::fabs(uvRect.width), s.y * std::fabs(uvRect.height)};
}

void Image::SetNativeSize() {
    if (sprite) rectTransform()->SetSizeDelta(NativeSize());
}

UIMaterial& Image::InstanceMaterial() {
    // The first call copies the shared material, or makes a new one if there is none; later calls
    // return that same copy.
    if (!material || !ownMaterial_) {
        material = material ? std::make_shared<UIMaterial>(*material) : std::make_shared<UIMaterial>();
        ownMaterial_ = true;
    }
    return *material;
}

float Image::PreferredSize(int axis) const {
    Vector2 s = NativeSize();
    return axis == 0 ? s.x : s.y;
}

Rect Image::DrawRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite) return r;
    Vector2 s = NativeSize();
    // Keeps the ratios below from dividing by zero; the full rect is used instead.
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s.x / s.y;
    // The rect is wider than the picture, so height decides: a square picture in a 200 by 100 rect
    // becomes 100 wide and moves in by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

void Image::Emit(const UIDrawContext& ctx) {
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color tint = material ? material->tint : Color::white();
    Color c = Shade(color * tint, ctx);
    Rect uv = uvRect;
    if (material) {
        uv = Rect(uv.x * material->mainTextureScale.x + material->mainTextureOffset.x,
                  uv.y * material->mainTextureScale.y - material->mainTextureOffset.y,
                  uv.width * material->mainTextureScale.x, uv.height * material->mainTextureScale.y);
    }
    // The floor keeps the one-pixel widths below, 1 / pixelScale, finite.
    const float pixelScale = std::max(ctx.pixelScale, 1e-4f);
    TextureId texture = sprite;
    // The level is chosen by screen pixels per unit of sprite width: a rect of 100 at pixelScale 2
    // with a sprite size of 50 asks for 4. If no level is found, the base texture stays.
    if (spriteAsset_ && spriteAsset_->size.x > 0) {
        if (const SpriteLevel* level = spriteAsset_->LevelFor(r.width * pixelScale / spriteAsset_->size.x))
            texture = level->texture;
    }
    // Corners cannot exceed half the shorter side: a 100 by 40 rect allows at most 20.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const int segments = UIMesh::SegmentsFor(radius * pixelScale);
    std::vector<Vector2> shape;

    if (shadowColor.a > 0) {
        float soft = std::max(shadowSoftness, 1.0f / pixelScale);
        // The solid core shrinks so that part of the fade lies inside the shadow's outline.
        // Softness 18 on a 100 by 40 rect gives an inset of 9 and a fade of 27. The quarter limit
        // leaves at least half of the shorter side solid.
        float inset = std::min(soft * 0.5f, std::min(r.width, r.height) * 0.25f);
        Rect sr(r.x + shadowOffset.x + inset, r.y + shadowOffset.y + inset, r.width - 2 * inset, r.height - 2 * inset);
        UIMesh::RoundedRect(sr, std::max(0.0f, radius - inset), std::max(segments, UIMesh::SegmentsFor(soft * pixelScale)),
                            shape);
        Color sc = Shade(shadowColor, ctx);
        // The shadow is not clipped to the filled part; it fades with the fill amount instead.
        if (type == Type::Filled && fillAmount < 1) sc.a *= Mathf::Clamp01(fillAmount);
        UIMesh::Fan(ctx, 0, shape, sc, sr);
        UIMesh::Feather(ctx, shape, sc, soft + inset);
    }

    UIMesh::RoundedRect(r, radius, segments, shape);
    // A partial fill ends here, without gradient, rim fade or border. A full one is drawn like a
    // simple image.
    if (type == Type::Filled && fillAmount < 1) {
        EmitFilled(ctx, texture, shape, r, c, uv);
        return;
    }
    const BlendMode blend = material ? material->blend : BlendMode::Alpha;
    if (bottomTint != Color::white())
        UIMesh::GradientFan(ctx, texture, shape, c, c * bottomTint, r, uv, blend);
    else if (segments == 0)
        UIMesh::Quad(ctx, texture, r, c, uv, blend);
    else
        UIMesh::Fan(ctx, texture, shape, c, r, uv, blend);
    // A one-pixel fade on the rim smooths rounded and rotated edges of flat shapes.
    if (!sprite && (segments > 0 || !ctx.toScreen.IsAxisAligned())) UIMesh::Feather(ctx, shape, c, 1.0f / pixelScale);
    if (borderWidth > 0 && borderColor.a > 0) {
        // At half the shorter side the border already covers everything. The inner radius shrinks
        // by the same width to keep the ring even: radius 12 with border 4 leaves 8.
        float w = std::min(borderWidth, std::min(r.width, r.height) * 0.5f);
        std::vector<Vector2> inner;
        Rect ir(r.x + w, r.y + w, r.width - 2 * w, r.height - 2 * w);
        UIMesh::RoundedRect(ir, std::max(0.0f, radius - w), segments, inner);
        Color bc = Shade(borderColor, ctx);
        UIMesh::Band(ctx, shape, inner, bc);
        if (segments > 0) UIMesh::Feather(ctx, shape, bc, 1.0f / pixelScale);
    }
}

void Image::EmitFilled(const UIDrawContext& ctx, TextureId texture, std::vector<Vector2>& shape, Rect r, Color c,
                       Rect uv) {
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    const BlendMode blend = material ? material->blend : BlendMode::Alpha;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Keeps the side the normal points to. For a rect from 0 to 200 at fill 0.25, a left
            // origin keeps x up to 50 and a right origin keeps x from 150.
            if (fillOrigin == static_cast<int>(FillOrigin::Right))
                UIMesh::ClipHalfPlane(shape, {r.xMax() - r.width * f, 0}, {1, 0});
            else
                UIMesh::ClipHalfPlane(shape, {r.x + r.width * f, 0}, {-1, 0});
            UIMesh::Fan(ctx, texture, shape, c, r, uv, blend);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == static_cast<int>(FillOrigin::Top))
                UIMesh::ClipHalfPlane(shape, {0, r.yMax() - r.height * f}, {0, 1});
            else
                UIMesh::ClipHalfPlane(shape, {0, r.y + r.height * f}, {0, -1});
            UIMesh::Fan(ctx, texture, shape, c, r, uv, blend);
            return;
        case FillMethod::Radial360: break;
    }
    // Start angles in degrees, indexed in RadialOrigin order; 0 points right and angles grow
    // counter-clockwise.
    static const float ORIGIN_ANGLE[4] = {-90, 0, 90, 180};
    float start = ORIGIN_ANGLE[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.0f * f;
    // The filled sector in counter-clockwise order, cut into pieces of at most 90 degrees so each is convex.
    float from = fillClockwise ? start - sweep : start;
    Vector2 centre = r.center();
    // A fill of 0.6 sweeps 216 degrees and needs 3 pieces of 72. The small subtraction keeps an
    // exact 180 at 2 pieces.
    int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 90.0f - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
        float a0 = (from + sweep * static_cast<float>(i) / static_cast<float>(pieces)) * Mathf::Deg2Rad;
        float a1 = (from + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces)) * Mathf::Deg2Rad;
        // Clipping changes the outline, so each piece starts from a fresh copy.
        std::vector<Vector2> piece = shape;
        // The two half-planes meet at the centre and leave the wedge between a0 and a1. Clockwise
        // from the top at fill 0.25, this is the upper right quarter.
        UIMesh::ClipHalfPlane(piece, centre, {-std::sin(a0), std::cos(a0)});
        UIMesh::ClipHalfPlane(piece, centre, {std::sin(a1), -std::cos(a1)});
        UIMesh::Fan(ctx, texture, piece, c, r, uv, blend);
    }
}

void Image::OnEnable() {
    Graphic::OnEnable();
    auto& elements = rectTransform()->ui().elements;
    // The search keeps a repeated enable from listing the image twice.
    if (std::find(elements.begin(), elements.end(), this) == elements.end()) elements.push_back(this);
}

void Image::OnDisable() {
    std::erase(rectTransform()->ui().elements, static_cast<ILayoutElement*>(this));
    Graphic::OnDisable();
}

std::unique_ptr<Component> Image::Clone() const {
    auto c = std::make_unique<Image>();
    CopyGraphicTo(*c);
    c->sprite = sprite;
    c->uvRect = uvRect;
    c->preserveAspect = preserveAspect;
    c->cornerRadius = cornerRadius;
    c->borderColor = borderColor;
    c->borderWidth = borderWidth;
    c->bottomTint = bottomTint;
    c->shadowColor = shadowColor;
    c->shadowOffset = shadowOffset;
    c->shadowSoftness = shadowSoftness;
    c->type = type;
    c->fillMethod = fillMethod;
    c->fillOrigin = fillOrigin;
    c->fillAmount = fillAmount;
    c->fillClockwise = fillClockwise;
    // An own material is duplicated so that changing one image leaves the other alone; a shared
    // one stays shared.
    c->material = ownMaterial_ && material ? std::make_shared<UIMaterial>(*material) : material;
    c->ownMaterial_ = ownMaterial_;
    c->spriteAsset_ = spriteAsset_;
    return c;
}

}  // namespace engine
