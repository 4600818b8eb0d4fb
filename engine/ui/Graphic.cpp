/*
 * Supplies what drawable UI components share: a cached rect, the final colour and a rectangle hit
 * test. While enabled, a graphic is registered in its rect's ui() data.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = EnsureRectTransform(gameObject());
    return rect_.get();
}

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::Shade(Color c, const UIDrawContext& ctx) const {
    if (ctx.grey) {
        // The weights add up to 1, and the last step narrows the range: white becomes 0.93 and
        // black 0.08.
        float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.85f + 0.08f;
        c = Color(l, l, l, c.a);
    }
    return c * ctx.tint;
}

bool Graphic::HitTest(Vector2 localPoint) const {
    Rect r = rectTransform()->rect();
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() && localPoint.y <= r.yMax();
}

void Graphic::OnEnable() { rectTransform()->ui().graphic = this; }

void Graphic::OnDisable() {
    // Clears the slot if it still holds this graphic, so another one registered since then stays.
    if (rect_ && rect_->ui().graphic == this) rect_->ui().graphic = nullptr;
}

void Graphic::CopyGraphicTo(Graphic& other) const {
    other.color = color;
    other.raycastTarget = raycastTarget;
}

}  // namespace engine
