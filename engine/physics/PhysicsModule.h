#pragma once

#include "engine/core/Application.h"

namespace engine {

// Steps the 2D world on the fixed clock: moved transforms into bodies, the step, dynamic poses
// back into transforms, then trigger and collision callbacks.
class PhysicsModule : public EngineModule {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    void OnFixedStep(float dt) override;
    // Destroys the world.
    void OnReset() override;
};

}  // namespace engine
