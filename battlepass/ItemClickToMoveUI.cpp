/*
 * Moves a UI block with the pointer and keeps isMoving as the sign that tells a drag from a plain
 * click. A press inside arms the drag, movement shifts the block and sets the flag, and release
 * starts the delayed reset.
 */
#include "battlepass/ItemClickToMoveUI.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

void ItemClickToMoveUI::Start() { rectTransform = engine::EnsureRectTransform(gameObject()); }

void ItemClickToMoveUI::OnPointerDown(engine::PointerEventData& eventData) {
    if (!rectTransform) rectTransform = engine::EnsureRectTransform(gameObject());
    if (!rectTransform->ContainsScreenPoint(eventData.position)) return;
    isDragging = true;
    isMoving = false;
    // Stops a reset left from the last release, which could clear the flag during the new drag.
    StopAllCoroutines();
}

void ItemClickToMoveUI::OnDrag(engine::PointerEventData& eventData) {
    if (!isDragging) return;
    MoveUI(eventData.delta);
    isMoving = true;
}

void ItemClickToMoveUI::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    isDragging = false;
    StartCoroutine(ResetMoving());
}

void ItemClickToMoveUI::MoveUI(engine::Vector2 delta) {
    if (!rectTransform) rectTransform = engine::EnsureRectTransform(gameObject());
    rectTransform->SetAnchoredPosition(rectTransform->anchoredPosition() + delta);
}

// The delay outlasts the click that the release raises.
engine::Routine ItemClickToMoveUI::ResetMoving() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.1f);
    isMoving = false;
}
