#pragma once

namespace engine {

// Frame time, as the engine's frame loop sets it.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline double fixedTime = 0;
    static inline long long frameCount = 0;
    static inline bool inFixedTimeStep = false;
    static void Reset();
};

}  // namespace engine
