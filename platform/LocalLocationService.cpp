/*
 * Starting just logs a line; the status stays Stopped.
 */
#include "platform/LocalLocationService.h"

#include "engine/core/Log.h"

namespace platform {

void LocalLocationService::Start() { engine::Log::Debug("Platform: no location service on this device"); }

}  // namespace platform
