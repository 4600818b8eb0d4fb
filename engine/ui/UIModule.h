#pragma once

#include "engine/core/Application.h"

namespace engine {

// Feeds the primary pointer, the wheel and the editing keys from engine::Input to the EventSystem
// at the input step of every frame; add it after the input module.
class UIModule : public EngineModule {
public:
    void OnInput() override;
    void OnReset() override;
    // Adds the module once (no-op when present).
    static UIModule* Install();
};

}  // namespace engine
