/*
 * Counts haptic pulses by kind and logs their names.
 */
#include "platform/LocalHaptics.h"

#include "engine/core/Log.h"

namespace platform {

void LocalHaptics::Pulse(HapticPulse pulse) {
    static const char* NAMES[] = {"medium", "heavy", "default vibration"};
    auto index = static_cast<size_t>(pulse);
    // Keeps a value outside the enum from indexing past either array.
    if (index >= counts_.size()) return;
    ++counts_[index];
    engine::Log::Debug(std::string("Platform: haptic ") + NAMES[index]);
}

}  // namespace platform
