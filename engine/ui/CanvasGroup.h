#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Fades, disables or lets taps through a whole subtree at once.
class CanvasGroup : public Component {
public:
    float alpha = 1;  // multiplies the alpha of everything below
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float value) { alpha = value; }
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
