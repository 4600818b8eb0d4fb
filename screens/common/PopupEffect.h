#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

// Pops a popup in each time it is enabled: from 0.7 of its size to scaleTarget in 0.3 s, overshooting a
// little on the way (out-back).
class PopupEffect : public engine::Component {
public:
    static constexpr float START_SCALE = 0.7f;
    static constexpr float DURATION = 0.3f;

    engine::Ref<engine::Transform> popupTf;
    float scaleTarget = 1;

    void OnEnable() override;
};
