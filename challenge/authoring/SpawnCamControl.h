#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}  // namespace engine

// The authoring tool's camera: drag to pan (the picture follows the pointer), wheel to zoom.
class SpawnCamControl : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCam;
    engine::Vector3 dragOrigin;
    float zoom = 1;  // half-height change per wheel notch

    void Update() override;
};
