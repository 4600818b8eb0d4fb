#pragma once

#include "engine/core/Application.h"

namespace engine {

// Opens the mixer (SDL device, or the null device headless), keeps the null device's clock with the
// frames, pauses sound while the application is paused.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(bool nullDevice);
    ~AudioModule() override;
    void OnEndFrame() override;
    void OnPause(bool paused) override;
    void OnReset() override;
};

}  // namespace engine
