#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;
class RectTransform;

// What a graphic needs to draw itself: where its canvas-local points land on screen and the
// colour inherited from canvas groups and button states.
struct UIDrawContext {
    DrawList* list = nullptr;
    Affine2D toScreen;  // canvas-local point to draw-list pixels (origin top-left, y down)
    Color tint = Color::white();
    bool grey = false;  // a disabled control: colours drawn as their grey value
    float pixelScale = 1;  // screen pixels per canvas unit
};

// Base of everything drawn on a canvas: a colour, and whether it takes pointer hits.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    void SetColor(Color c) { color = c; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // The colour as drawn: greyed when disabled, then tinted.
    Color Shade(Color c, const UIDrawContext& ctx) const;
    virtual void Emit(const UIDrawContext& /*ctx*/) {}
    // Whether a pointer at this local point hits the graphic (its rectangle by default).
    virtual bool HitTest(Vector2 localPoint) const;
    // Whether it can be hit at all: drawn alpha above zero; a non-drawing target always can.
    virtual bool CanBeHit(float inheritedAlpha) const { return color.a * inheritedAlpha > 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void CopyGraphicTo(Graphic& other) const;

private:
    mutable Ref<RectTransform> rect_;
};

}  // namespace engine
