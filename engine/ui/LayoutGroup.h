#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UITypes.h"

namespace engine {

class RectTransform;

// Base of the groups that place their children: padding, alignment, and the group's own size wishes.
// Placed children get top-left anchors and the positions and sizes the group computes.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform* rect() const;
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Offset from the rect's left or top edge that aligns content of this size.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void CopyLayoutGroupTo(LayoutGroup& other) const;

private:
    mutable Ref<RectTransform> rect_;
    std::vector<RectTransform*> children_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
