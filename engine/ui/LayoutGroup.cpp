/*
 * Shared plumbing for layout groups. While enabled, a group is listed on its RectTransform both as
 * an element, whose totals the pass reads, and as a controller, which the pass calls to place
 * children. A derived group gathers its children, stores its totals per axis, then positions each
 * child from the start offset.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rect() const {
    if (!rect_) rect_ = EnsureRectTransform(gameObject());
    return rect_.get();
}

void LayoutGroup::OnEnable() {
    UINodeData& ui = rect()->ui();
    if (std::find(ui.elements.begin(), ui.elements.end(), this) == ui.elements.end()) ui.elements.push_back(this);
    if (std::find(ui.controllers.begin(), ui.controllers.end(), this) == ui.controllers.end())
        ui.controllers.push_back(this);
}

void LayoutGroup::OnDisable() {
    if (!rect_) return;
    std::erase(rect_->ui().elements, static_cast<ILayoutElement*>(this));
    std::erase(rect_->ui().controllers, static_cast<ILayoutController*>(this));
}

// Refills children_ with raw pointers, so rectChildren() is only as fresh as the last call.
void LayoutGroup::CollectChildren() { LayoutRebuilder::LayoutChildren(rect(), children_); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// With width 300, padding 10 on both sides and content of 180, the surplus is 100; an alignment
// factor of 0.5 gives 10 + 50 = 60. Content that is too large makes the surplus negative, and the
// same factor then moves the start back.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    Vector2 size = rect()->Size();
    float available = axis == 0 ? size.x : size.y;
    float surplus = available - required;
    float alignment = axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vector2 sd = child->sizeDelta();
    if (axis == 0)
        sd.x = size;
    else
        sd.y = size;
    // The size goes first because the overload below reads sizeDelta to find the pivot. It equals
    // the real size once that overload has joined the anchors.
    child->SetSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    // Anchored at the parent's top-left corner: x grows right, y grows down from the top edge.
    Vector2 amin = child->anchorMin(), amax = child->anchorMax(), ap = child->anchoredPosition();
    Vector2 sd = child->sizeDelta(), pivot = child->pivot();
    if (axis == 0) {
        amin.x = amax.x = 0;
        // Position 10, width 100 and pivot 0.5 give 60, the pivot's distance from the left edge.
        ap.x = pos + sd.x * pivot.x;
    } else {
        amin.y = amax.y = 1;
        // Position 10, height 40 and pivot 0.5 give -30, as canvas y points up.
        ap.y = -pos - sd.y * (1 - pivot.y);
    }
    child->SetAnchors(amin, amax);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::CopyLayoutGroupTo(LayoutGroup& other) const {
    other.padding = padding;
    other.childAlignment = childAlignment;
}

}  // namespace engine
