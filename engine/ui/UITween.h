#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI values on the tween library. Rect tweens are owned by the object's Transform, so
// Tween::Kill(transform) stops them with its moves and scales; the others by their component.
class UITween {
public:
    static TweenHandle AnchorPos(RectTransform* target, Vector2 endValue, float duration);
    static TweenHandle AnchorPosX(RectTransform* target, float endValue, float duration);
    static TweenHandle AnchorPosY(RectTransform* target, float endValue, float duration);
    static TweenHandle Size(RectTransform* target, Vector2 endValue, float duration);
    static TweenHandle FillAmount(Image* target, float endValue, float duration);
    static TweenHandle Fade(CanvasGroup* target, float endAlpha, float duration);
    // Image or Text colour, or only its alpha.
    static TweenHandle Color(Graphic* target, engine::Color endValue, float duration);
    static TweenHandle Fade(Graphic* target, float endAlpha, float duration);
};

}  // namespace engine
