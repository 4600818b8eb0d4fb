#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A viewport showing part of a larger content rect, moved by dragging and the wheel and always kept
// inside the viewport's edges (no elastic overshoot). The viewport clips the content.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rect
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 90;  // canvas units per wheel notch
    UIEvent<Vector2> onValueChanged;

    // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown, 1 = top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    // Scrolls so the content point `offset` (canvas units from its top-left corner, y down) sits at the
    // viewport's top-left corner, as far as the edges allow.
    void ScrollToOffset(Vector2 offset);
    // The content's current offset in the same terms.
    Vector2 contentOffset() const;
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Awake() override;
    void LateUpdate() override;
    std::unique_ptr<Component> Clone() const override;

    RectTransform* viewRect() const;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // Moves the content by a delta in viewport units on the enabled axes, then clamps.
    void SetContentPosition(Vector2 anchoredPosition);
    void Clamp();
    void EnsureLayout() const;
    Vector2 PointerInView(Vector2 screen) const;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 lastNotified_{-1, -1};
    std::string contentPath_, viewportPath_;  // clones find their own parts by path
};

}  // namespace engine
