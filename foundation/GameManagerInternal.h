#pragma once

#include <string>

#include "engine/core/Log.h"

// The log prefix shared by the game manager's sources.
namespace GameManagerInternal {

inline constexpr const char* LOG_PREFIX = "Game Manager: ";

inline void LogError(const std::string& message) { engine::Log::Error(std::string(LOG_PREFIX) + message); }

}  // namespace GameManagerInternal
