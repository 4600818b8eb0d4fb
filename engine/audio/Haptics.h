#pragma once

#include <vector>

namespace engine {

// Haptic pulses. A desktop has no motor: each pulse is logged and recorded (tests read the record).
class Haptics {
public:
    static constexpr float LIGHT = 0.35f;
    static constexpr float MEDIUM = 0.6f;
    static constexpr float HEAVY = 1.0f;
    static void Pulse(float strength);
    static const std::vector<float>& Recorded();
    static void Clear();
};

}  // namespace engine
