#pragma once

#include "engine/core/Application.h"

namespace engine {

// Drives Input's per-frame state at the start of every frame.
class InputModule : public EngineModule {
public:
    void OnInput() override;
    void OnPause(bool paused) override;
    void OnReset() override;
};

}  // namespace engine
