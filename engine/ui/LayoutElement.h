/*
 * Holds fixed size wishes that the layout pass reads through ILayoutElement.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

// Overrides the sizes a layout group reads for this object; -1 leaves a value to the others.
class LayoutElement : public Component, public ILayoutElement {
public:
    // Makes LayoutRebuilder::LayoutChildren skip the object, so the parent's group does not place
    // it.
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    // Above the interface's default of 0, so preferredWidth 50 here beats 80 from an element of
    // priority 0. A value of 0 is an opinion too.
    int layoutPriority = 1;

    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
