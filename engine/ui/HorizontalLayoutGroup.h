#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
