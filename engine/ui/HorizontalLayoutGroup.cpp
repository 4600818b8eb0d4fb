/*
 * Lays out a row by passing both axes to the base class with isVertical false; the width pass
 * collects the children that the later steps reuse.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    CalcAlongAxis(axis, false);
}

void HorizontalLayoutGroup::SetLayout(int axis) { SetChildrenAlongAxis(axis, false); }

std::unique_ptr<Component> HorizontalLayoutGroup::Clone() const {
    auto c = std::make_unique<HorizontalLayoutGroup>();
    CopyRowTo(*c);
    return c;
}

}  // namespace engine
