/*
 * Keeps an in-memory list of pulse strengths, each limited to 0 to 1, that callers can read back
 * or clear.
 */
#include "engine/audio/Haptics.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<float>& Pulses() {
    static std::vector<float> pulses;
    return pulses;
}

}  // namespace

void Haptics::Pulse(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    auto& p = Pulses();
    // Drops the oldest 2048 once 4096 are held, so the list stays bounded.
    if (p.size() >= 4096) p.erase(p.begin(), p.begin() + 2048);
    p.push_back(strength);
    Log::Debug("Haptics: pulse " + std::to_string(strength));
}

const std::vector<float>& Haptics::Recorded() { return Pulses(); }
void Haptics::Clear() { Pulses().clear(); }

}  // namespace engine
