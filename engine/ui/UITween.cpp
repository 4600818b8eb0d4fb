/*
 * Builds tweens for UI values out of a getter, a setter, an end value and a duration, and hands
 * them to the tween library. A null target gives an empty handle and starts nothing. The callbacks
 * hold a Ref, not the raw pointer, and test it at each call, so once it is empty the getter
 * returns a default value and the setter does nothing.
 */
#include "engine/ui/UITween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle UITween::AnchorPos(RectTransform* target, Vector2 endValue, float duration) {
    if (!target) return {};
    Ref<RectTransform> t(target);
    return Tween::To(
        target->transform(), [t] { return t ? t->anchoredPosition() : Vector2{}; },
        [t](Vector2 v) { if (t) t->SetAnchoredPosition(v); }, endValue, duration);
}

// The setter reads the current y at each step, so a tween of y, or a direct change to it, can run
// at the same time without being overwritten.
TweenHandle UITween::AnchorPosX(RectTransform* target, float endValue, float duration) {
    if (!target) return {};
    Ref<RectTransform> t(target);
    return Tween::To(
        target->transform(), [t] { return t ? t->anchoredPosition().x : 0.0f; },
        [t](float v) { if (t) t->SetAnchoredPosition({v, t->anchoredPosition().y}); }, endValue, duration);
}

// Mirrors AnchorPosX: x is read afresh at each step and kept.
TweenHandle UITween::AnchorPosY(RectTransform* target, float endValue, float duration) {
    if (!target) return {};
    Ref<RectTransform> t(target);
    return Tween::To(
        target->transform(), [t] { return t ? t->anchoredPosition().y : 0.0f; },
        [t](float v) { if (t) t->SetAnchoredPosition({t->anchoredPosition().x, v}); }, endValue, duration);
}

TweenHandle UITween::Size(RectTransform* target, Vector2 endValue, float duration) {
    if (!target) return {};
    Ref<RectTransform> t(target);
    return Tween::To(
        target->transform(), [t] { return t ? t->sizeDelta() : Vector2{}; },
        [t](Vector2 v) { if (t) t->SetSizeDelta(v); }, endValue, duration);
}

// The end value is clamped to 0..1, so 1.5 ends at a full image.
TweenHandle UITween::FillAmount(Image* target, float endValue, float duration) {
    if (!target) return {};
    Ref<Image> t(target);
    return Tween::To(
        target, [t] { return t ? t->fillAmount : 0.0f; }, [t](float v) { if (t) t->SetFillAmount(v); },
        Mathf::Clamp01(endValue), duration);
}

// Unlike FillAmount, the end value is passed on as given, without clamping.
TweenHandle UITween::Fade(CanvasGroup* target, float endAlpha, float duration) {
    if (!target) return {};
    Ref<CanvasGroup> t(target);
    return Tween::To(
        target, [t] { return t ? t->alpha : 0.0f; }, [t](float v) { if (t) t->alpha = v; }, endAlpha, duration);
}

TweenHandle UITween::Color(Graphic* target, engine::Color endValue, float duration) {
    if (!target) return {};
    Ref<Graphic> t(target);
    return Tween::ColorTo(
        target, [t] { return t ? t->color : engine::Color(); }, [t](engine::Color c) { if (t) t->color = c; },
        endValue, duration);
}

// Alpha is part of the graphic's colour, so the callbacks read and write the whole colour while
// the target is an alpha alone.
TweenHandle UITween::Fade(Graphic* target, float endAlpha, float duration) {
    if (!target) return {};
    Ref<Graphic> t(target);
    return Tween::Fade(
        target, [t] { return t ? t->color : engine::Color(); }, [t](engine::Color c) { if (t) t->color = c; },
        endAlpha, duration);
}

}  // namespace engine
