/*
 * The interface for vibration pulses, with three kinds to choose from.
 */
#pragma once

namespace platform {

// LocalHaptics indexes its counters and names with these values.
enum class HapticPulse { Medium = 0, Heavy = 1, DefaultVibration = 2 };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(HapticPulse pulse) = 0;
};

}  // namespace platform
