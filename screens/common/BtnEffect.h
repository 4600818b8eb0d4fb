#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

// A breathing button: from before its first frame it grows to `scale` and back every 0.5 s, forever.
class BtnEffect : public engine::Component {
public:
    static constexpr float DURATION = 0.5f;

    engine::Ref<engine::Transform> tf;
    float scale = 1.08f;

    void Start() override;
};
