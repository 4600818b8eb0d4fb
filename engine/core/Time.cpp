/*
 * Puts the clock back to its start values; fixedDeltaTime keeps whatever was set.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    timeScale = 1;
    time = 0;
    unscaledTime = 0;
    realtimeSinceStartup = 0;
    fixedTime = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
