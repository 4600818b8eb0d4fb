/*
 * Measures and places children in a line for both rows and columns. CalcAlongAxis adds up the
 * children's sizes along the line, takes the largest across it, and stores the totals.
 * SetChildrenAlongAxis reads those totals back to share out the rect's actual size, so measuring
 * has to come first on each axis. Both get child sizes from GetChildSizes, which keeps the
 * measured and the placed sizes in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // An uncontrolled child keeps its own size, so minimum and preferred are both its sizeDelta
    // and it does not flex by itself.
    if (!controlSize) {
        Vector2 sd = child->sizeDelta();
        min = preferred = axis == 0 ? sd.x : sd.y;
        flexible = 0;
    } else {
        min = LayoutRebuilder::GetMinSize(child, axis);
        preferred = LayoutRebuilder::GetPreferredSize(child, axis);
        flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives a child at least one share of the spare room but keeps a larger
    // flexible value.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the line: height for a row, width for a column.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after each child, so the last one is removed: three children of 50 with
    // spacing 10 give 180 - 10 = 170. An empty group has no gap to remove.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Preferred never falls below minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vector2 rectSize = rect()->Size();
    float size = axis == 0 ? rectSize.x : rectSize.y;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = axis == 0 ? HorizontalAlignment(childAlignment) : VerticalAlignment(childAlignment);
    bool alongOtherAxis = isVertical != (axis == 1);
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const auto& children = rectChildren();

    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size; others stop at their preferred size. With
            // 200 inside and a preferred size of 120, the first gets 200 and the second 120.
            float required = std::clamp(innerSize, min, flexible > 0 ? size : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within its slot: a slot of 200, a
                // child of 80 and alignment 0.5 move it by 60.
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - PreferredSize(axis);
    if (surplus > 0) {
        // If nobody flexes, the whole line is moved by the alignment; the padding is taken out of
        // the total because just the children's extent is wanted here. Otherwise the surplus is
        // split per flexible unit: 90 spare over a total of 3 gives 30 each.
        if (FlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, PreferredSize(axis) - combinedPadding);
        else if (FlexibleSize(axis) > 0)
            flexMultiplier = surplus / FlexibleSize(axis);
    }
    // How far the children grow from minimum to preferred: a minimum of 100, a preferred size of
    // 200 and a rect of 150 give 0.5. When both totals are equal it stays 0, which avoids dividing
    // by zero.
    float minMaxLerp = 0;
    if (MinSize(axis) != PreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child still
        // takes up its full share.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::CopyRowTo(HorizontalOrVerticalLayoutGroup& other) const {
    CopyLayoutGroupTo(other);
    other.spacing = spacing;
    other.childControlWidth = childControlWidth;
    other.childControlHeight = childControlHeight;
    other.childForceExpandWidth = childForceExpandWidth;
    other.childForceExpandHeight = childForceExpandHeight;
}

}  // namespace engine
