/*
 * Links the group to its rect's ui() data while enabled and removes the link on disable.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::OnEnable() {
    rect_ = EnsureRectTransform(gameObject());
    rect_->ui().group = this;
}

void CanvasGroup::OnDisable() {
    // Leaves the slot alone if another group has since taken it.
    if (rect_ && rect_->ui().group == this) rect_->ui().group = nullptr;
}

std::unique_ptr<Component> CanvasGroup::Clone() const {
    auto c = std::make_unique<CanvasGroup>();
    c->alpha = alpha;
    c->interactable = interactable;
    c->blocksRaycasts = blocksRaycasts;
    c->ignoreParentGroups = ignoreParentGroups;
    return c;
}

}  // namespace engine
