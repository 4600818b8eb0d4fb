#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
class Routine;
}  // namespace engine

// Lets the player push a block aside: a press inside it starts a drag, the drag moves it, and the
// click raised by the release after a drag finds isMoving set (for a short while) and is ignored.
class ItemClickToMoveUI : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IDragHandler {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    bool isMoving = false;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void MoveUI(engine::Vector2 delta);
    bool IsDragging() const { return isDragging; }

private:
    engine::Routine ResetMoving();
    bool isDragging = false;
};
