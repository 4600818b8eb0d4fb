/*
 * Connects a sprite component to the world pass: enabling registers it with WorldRenderer, and
 * disabling or destroying it takes it out. On each EmitWorld call the transform becomes a
 * SpritePlacement, and colour, material and effect components are merged into a SpriteLook;
 * SpriteDrawer turns both into triangles. A material stays shared between renderers until
 * material() makes a private copy.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BurningEffect.h"
#include "engine/render/FrozenEffect.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// Covers destruction while still enabled, which would otherwise leave a dangling pointer in the
// renderer's list. After OnDisable this is a second removal, so Remove has to accept an absent
// entry.
SpriteRenderer::~SpriteRenderer() { WorldRenderer::Remove(this); }

// An unknown name leaves sprite null, and the component then draws nothing.
void SpriteRenderer::SetSprite(const std::string& spriteName) { sprite = Sprites::Get(spriteName); }

std::string SpriteRenderer::sortingLayerName() const { return SortingLayer::ValueToName(sortingLayerID); }
void SpriteRenderer::SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToValue(name); }

// Copies the shared material, or the default when none is set, so edits through the result affect
// this renderer alone. Use sharedMaterial() for reading, since it makes no copy.
std::shared_ptr<Material> SpriteRenderer::material() {
    if (!ownMaterial_) {
        material_ = (material_ ? material_ : Material::Default())->Clone();
        ownMaterial_ = true;
    }
    return material_;
}

// Clearing the flag makes the next material() call clone the new material instead of editing the
// shared one. Null is allowed and means the default.
void SpriteRenderer::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = false;
}

const std::shared_ptr<Material>& SpriteRenderer::sharedMaterial() const {
    return material_ ? material_ : Material::Default();
}

Rect SpriteRenderer::bounds() const {
    if (!sprite || !gameObject()) return {};
    SpritePlacement pl = SpritePlacement::FromTransform(*transform(), flipX, flipY);
    Vector2 lo(-sprite->pivot.x * sprite->size.x, -sprite->pivot.y * sprite->size.y);
    Vector2 hi = lo + sprite->size;
    // The inverted start values let the first corner replace all four. Every corner is needed
    // because a rotated box can have its extremes at any of them: a 2 by 2 sprite turned 45
    // degrees is about 2.83 wide.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : {lo, hi, Vector2(lo.x, hi.y), Vector2(hi.x, lo.y)}) {
        Vector2 w = pl.origin + pl.axisX * c.x + pl.axisY * c.y;
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool SpriteRenderer::isVisible() const {
    if (!sprite || !isActiveAndEnabled()) return false;
    return !SpriteDrawer::OffScreen(Camera::main()->View(), *sprite,
                                    SpritePlacement::FromTransform(*transform(), flipX, flipY));
}

void SpriteRenderer::OnEnable() { WorldRenderer::Add(this); }
void SpriteRenderer::OnDisable() { WorldRenderer::Remove(this); }

// Fields are copied by hand, so a new one must be added here. A private material is cloned again
// to keep the two renderers independent, while a shared one stays shared. The sprite is the same
// object in both.
std::unique_ptr<Component> SpriteRenderer::Clone() const {
    auto c = std::make_unique<SpriteRenderer>(sprite);
    c->color = color;
    c->sortingOrder = sortingOrder;
    c->sortingLayerID = sortingLayerID;
    c->flipX = flipX;
    c->flipY = flipY;
    c->castShadow = castShadow;
    c->material_ = ownMaterial_ && material_ ? material_->Clone() : material_;
    c->ownMaterial_ = ownMaterial_;
    return c;
}

void SpriteRenderer::EmitWorld(DrawList& list, const WorldView& view) {
    if (!sprite || color.a <= 0) return;
    SpritePlacement pl = SpritePlacement::FromTransform(*transform(), flipX, flipY);
    if (SpriteDrawer::OffScreen(view, *sprite, pl)) return;
    SpriteLook look;
    look.color = color;
    look.shadow = castShadow;
    look.Apply(*sharedMaterial());
    // The live counts spare each sprite a component lookup while no such effect exists anywhere.
    // An effect adds to the material by taking the larger amount, but a frozen component's tint
    // replaces the material's.
    if (FrozenEffect::liveCount() > 0)
        if (auto* frozen = GetComponent<FrozenEffect>(); frozen && frozen->isActiveAndEnabled()) {
            look.frozenOverlay = std::max(look.frozenOverlay, frozen->overlay);
            look.frozenFrost = std::max(look.frozenFrost, frozen->frost);
            look.frozenTint = frozen->tint;
        }
    if (BurningEffect::liveCount() > 0)
        if (auto* burning = GetComponent<BurningEffect>(); burning && burning->isActiveAndEnabled())
            look.burnAmount = std::max(look.burnAmount, burning->amount);
    SpriteDrawer::Emit(list, view, *sprite, pl, look, Time::unscaledTime);
}

}  // namespace engine
