#pragma once

#include <array>
#include <cstddef>

#include "platform/IHaptics.h"

namespace platform {

// Desktop stand-in: counts pulses by kind and logs them at debug level.
class LocalHaptics : public IHaptics {
public:
    void Pulse(HapticPulse pulse) override;
    int Count(HapticPulse pulse) const { return counts_[static_cast<size_t>(pulse)]; }

private:
    std::array<int, 3> counts_{};
};

}  // namespace platform
