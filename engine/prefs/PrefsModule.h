#pragma once

#include "engine/core/Application.h"

namespace engine {

// Writes the preference store when the application quits; forgets it when the application is torn down.
class PrefsModule : public EngineModule {
public:
    void OnQuit() override;
    void OnReset() override;
};

}  // namespace engine
