#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The frozen look on the sprite renderer of the same object, while enabled: a bluish overlay
// (overlay), a frost edge with sparkles (frost), both 0..1, in the ice tint.
class FrozenEffect : public Component {
public:
    float overlay = 0.3f;
    float frost = 0.4f;
    Color tint = Color(0.72f, 0.9f, 1.0f, 1);

    static int liveCount();
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
