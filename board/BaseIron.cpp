/*
 * Counts a plate's screws and switches its frozen look on or off. Every route ends in TurnIceOn or
 * TurnIceOff, which keep m_IsShowIce in step with the effect. The plate's own ice needs hasIce;
 * the area lock calls do not, so they can freeze an ordinary plate too.
 */
#include "board/BaseIron.h"

#include "engine/core/GameObject.h"
#include "engine/render/FrozenEffect.h"
#include "engine/render/SpriteRenderer.h"

engine::SpriteRenderer* BaseIron::PlateSprite() const { return GetComponent<engine::SpriteRenderer>(); }

void BaseIron::OnEnable() {
    // Saved before the frost goes on, so that TurnIceOff can restore it.
    if (auto* sprite = PlateSprite()) m_OriginMaterial = sprite->sharedMaterial();
    ShowEffectIce();
}

int BaseIron::HoleHasScrew() {
    int count = 0;
    for (const auto& pin : screws_holes)
        if (pin.hasScrew) ++count;
    if (!hasIce) return count;
    if (count > 0) {
        ShowEffectIce();
        // One screw or five, an ice plate reports 2, so callers never see the single screw that
        // would let it hinge.
        return 2;
    }
    EndShowEffect();
    return 0;
}

void BaseIron::ShowEffectIce() {
    if (hasIce && !m_IsShowIce) TurnIceOn();
}

void BaseIron::EndShowEffect() {
    if (hasIce && m_IsShowIce) TurnIceOff();
}

void BaseIron::LockArenaIce() {
    if (!m_IsShowIce) TurnIceOn();
}

void BaseIron::UnLockArenaIce() {
    if (m_IsShowIce) TurnIceOff();
}

void BaseIron::TurnIceOn() {
    auto* effect = GetComponent<engine::FrozenEffect>();
    // The effect is added once, then only enabled and disabled.
    if (!effect) {
        effect = gameObject()->AddComponent<engine::FrozenEffect>();
        effect->overlay = 0.3f;
        effect->frost = 0.4f;
    }
    effect->SetEnabled(true);
    if (auto* sprite = PlateSprite()) sprite->color = ICE_COLOR;
    m_IsShowIce = true;
}

void BaseIron::TurnIceOff() {
    m_IsShowIce = false;
    if (auto* effect = GetComponent<engine::FrozenEffect>()) effect->SetEnabled(false);
    if (auto* sprite = PlateSprite()) {
        if (m_OriginMaterial) sprite->SetMaterial(m_OriginMaterial);
        sprite->color = engine::Color::white();
    }
}
