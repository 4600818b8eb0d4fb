#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Clips the drawing and the pointer hits of the children to this object's rectangle (scroll viewports).
class RectMask2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectMask2D>(); }

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
