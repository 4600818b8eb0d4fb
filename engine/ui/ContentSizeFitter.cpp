/*
 * While enabled, sits in its rect's controller list and, when asked for an axis, sizes the rect to
 * the minimum or preferred size that LayoutRebuilder reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Axis 0 is horizontal and any other value vertical. An unconstrained axis keeps its current size.
void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained || !rect_) return;
    float size = fit == FitMode::MinSize ? LayoutRebuilder::GetMinSize(rect_.get(), axis)
                                         : LayoutRebuilder::GetPreferredSize(rect_.get(), axis);
    rect_->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::OnEnable() {
    rect_ = EnsureRectTransform(gameObject());
    auto& controllers = rect_->ui().controllers;
    // The search keeps a repeated enable from listing this controller twice.
    if (std::find(controllers.begin(), controllers.end(), this) == controllers.end()) controllers.push_back(this);
}

void ContentSizeFitter::OnDisable() {
    if (rect_) std::erase(rect_->ui().controllers, static_cast<ILayoutController*>(this));
}

std::unique_ptr<Component> ContentSizeFitter::Clone() const {
    auto c = std::make_unique<ContentSizeFitter>();
    c->horizontalFit = horizontalFit;
    c->verticalFit = verticalFit;
    return c;
}

}  // namespace engine
