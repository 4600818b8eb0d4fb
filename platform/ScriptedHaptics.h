#pragma once

#include <vector>

#include "platform/IHaptics.h"

namespace platform {

// Test double: the pulses in order.
class ScriptedHaptics : public IHaptics {
public:
    void Pulse(HapticPulse pulse) override { pulses.push_back(pulse); }
    std::vector<HapticPulse> pulses;
};

}  // namespace platform
