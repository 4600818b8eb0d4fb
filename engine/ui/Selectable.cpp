/*
 * Tracks whether a control is held and alters how its node is drawn. The pointer handlers keep two
 * flags and both must be set for the pressed look, so sliding off while holding drops it and
 * sliding back restores it. OnEnable registers the control on its rect's node and OnDisable
 * withdraws it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at this object's own group. A group that ignores its parents still has its own flag
    // checked before the walk stops.
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::ApplyLook(UINodeState& s) const {
    // Combined with the incoming value, so a control cannot re-enable itself under a disabled
    // state.
    s.interactable = s.interactable && interactable;
    if (!s.interactable) {
        s.grey = true;
        return;
    }
    if (!isPressed() || !s.rect) return;
    Vector2 c = s.rect->rect().center();
    // Applied right to left: centre to the origin, scale, then back. The control shrinks about its
    // middle wherever its pivot is; with centre 50 and scale 0.94, x = 100 moves to 97.
    Affine2D around = Affine2D::Translation(c) * Affine2D::Scale({pressedScale, pressedScale}) *
                      Affine2D::Translation({-c.x, -c.y});
    s.drawWorld = s.drawWorld * around;
    s.tint = s.tint * pressedTint;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    inside_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { inside_ = false; }

void Selectable::OnEnable() {
    rect_ = EnsureRectTransform(gameObject());
    rect_->ui().selectable = this;
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Another control may have registered on the same rect since, and its entry must survive.
    if (rect_ && rect_->ui().selectable == this) rect_->ui().selectable = nullptr;
}

void Selectable::CopySelectableTo(Selectable& other) const {
    other.interactable = interactable;
    other.pressedScale = pressedScale;
    other.pressedTint = pressedTint;
}

}  // namespace engine
