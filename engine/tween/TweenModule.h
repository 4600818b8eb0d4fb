#pragma once

#include "engine/core/Application.h"

namespace engine {

// Runs the tweens in the frame's tween phase (after Update and the routines, before LateUpdate).
class TweenModule : public EngineModule {
public:
    void OnTweens() override;
    void OnReset() override;
};

}  // namespace engine
