/*
 * Pulses two glow sprites and the scale of a holder with endless there-and-back tweens. OnEnable
 * puts the sprites at their resting colour and starts the tweens, keeping their handles;
 * DisableFlinker ends them through those handles, hides the sprites and restores the scale.
 */
#include "board/Flinker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {

// The callbacks check a Ref rather than keep the raw pointer, since an endless tween may outlive
// its sprite.
engine::TweenHandle PulseColor(engine::SpriteRenderer* sprite, engine::Color target, float time, engine::Ease ease) {
    engine::Ref<engine::SpriteRenderer> ref(sprite);
    return engine::Tween::ColorTo(
               sprite, [ref] { return ref ? ref->color : engine::Color(); },
               [ref](engine::Color c) {
                   if (ref) ref->color = c;
               },
               target, time)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(ease);
}

// An endless tween has no end to jump to, so it is cut to one loop before Complete. Completing can
// leave the pulsed value behind, which is why DisableFlinker writes the resting colour and scale
// afterwards.
void StopTween(engine::TweenHandle& tween) {
    tween.SetLoops(1);
    tween.Complete();
    tween.Kill();
    tween = {};
}

}  // namespace

void Flinker::OnEnable() {
    // Enabling again while the loops run would put a second tween on the same sprite, so the old
    // ones are ended first.
    if (colorTween1 || colorTween2) DisableFlinker();
    engine::Color target = isTut ? tutColor : targetColor;
    for (auto* sprite : {spr1.get(), spr2.get()}) {
        if (!sprite) continue;
        sprite->gameObject()->SetActive(true);
        sprite->color = originalColor;
    }
    if (spr1) colorTween1 = PulseColor(spr1.get(), target, changeTime, easeType);
    if (spr2) colorTween2 = PulseColor(spr2.get(), target, changeTime, easeType);
    if (strokeHolderTf)
        scaleTween = engine::Tween::Scale(strokeHolderTf.get(), 1.1f, changeTime)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetEase(easeType);
}

void Flinker::DisableFlinker() {
    StopTween(colorTween1);
    StopTween(colorTween2);
    StopTween(scaleTween);
    for (auto* sprite : {spr1.get(), spr2.get()}) {
        if (!sprite) continue;
        sprite->color = originalColor;
        sprite->gameObject()->SetActive(false);
    }
    if (strokeHolderTf) strokeHolderTf->SetLocalScale(engine::Vector3::one());
}

// Sprites, stroke holder and running tweens are not copied: the copy pulses nothing until it is
// given its own parts.
std::unique_ptr<engine::Component> Flinker::Clone() const {
    auto copy = std::make_unique<Flinker>();
    copy->originalColor = originalColor;
    copy->targetColor = targetColor;
    copy->tutColor = tutColor;
    copy->isTut = isTut;
    copy->changeTime = changeTime;
    copy->easeType = easeType;
    return copy;
}
