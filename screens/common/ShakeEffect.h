#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}  // namespace engine

// A pulse that restarts each time its object is enabled: the transform grows to shakeScale and back every
// 0.5 s, forever, always from the scale it had the first time (never from one reached mid-pulse).
class ShakeEffect : public engine::Component {
public:
    static constexpr float DURATION = 0.5f;

    engine::Ref<engine::Transform> shakeTf;
    float shakeScale = 1.2f;
    engine::Vector3 startScale{1, 1, 1};
    bool isInit = false;

    void OnEnable() override;
};
