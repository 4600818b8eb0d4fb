/*
 * Runs both layout passes through the shared axis routines, with a fixed true flag.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void VerticalLayoutGroup::CalculateLayoutInput(int axis) {
    // Children are gathered on axis 0 alone, so that axis must be calculated before axis 1.
    if (axis == 0) CollectChildren();
    CalcAlongAxis(axis, true);
}

void VerticalLayoutGroup::SetLayout(int axis) { SetChildrenAlongAxis(axis, true); }

std::unique_ptr<Component> VerticalLayoutGroup::Clone() const {
    auto c = std::make_unique<VerticalLayoutGroup>();
    CopyRowTo(*c);
    return c;
}

}  // namespace engine
