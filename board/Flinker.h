#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// The highlight loop of screws and the base plate: while enabled, two glow sprites pulse their colour
// and the stroke holder its scale.
class Flinker : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spr1;
    engine::Ref<engine::SpriteRenderer> spr2;
    engine::Color originalColor = engine::Color(1, 0.95f, 0.55f, 0);
    engine::Color targetColor = engine::Color(1, 0.95f, 0.55f, 0.9f);
    engine::Color tutColor = engine::Color(0.45f, 1, 0.5f, 0.9f);
    bool isTut = false;
    float changeTime = 0.45f;
    engine::Ease easeType = engine::Ease::InOutSine;
    engine::Ref<engine::Transform> strokeHolderTf;

    void OnEnable() override;
    void DisableFlinker();
    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::TweenHandle colorTween1;
    engine::TweenHandle colorTween2;
    engine::TweenHandle scaleTween;
};
