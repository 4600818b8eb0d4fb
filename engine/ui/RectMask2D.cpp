/*
 * Publishes the enabled mask on its object's RectTransform; disabling clears the slot only if it
 * still holds this mask.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::OnEnable() {
    rect_ = EnsureRectTransform(gameObject());
    rect_->ui().mask = this;
}

void RectMask2D::OnDisable() {
    if (rect_ && rect_->ui().mask == this) rect_->ui().mask = nullptr;
}

}  // namespace engine
