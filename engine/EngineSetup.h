#pragma once

#include <string>

#include "engine/core/Application.h"

namespace engine {

struct EngineOptions {
    AppConfig app;
    std::string screenshotPath;  // written from the last frame at stop
};

// Initialises the application and installs the engine's modules (window, tweens, preferences...).
bool StartEngine(const EngineOptions& options);
// Quit work done, tears everything down.
void StopEngine();

}  // namespace engine
