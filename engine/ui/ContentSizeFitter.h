#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

// Sizes its own rect to what its content wishes (a scroll list growing with its items, a label with its text).
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    bool ControlsSelf() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
