#pragma once

#include <string>
#include <vector>

namespace engine {

// Builds the built-in clips from oscillators, noise and envelopes; deterministic.
class AudioSynth {
public:
    static const std::vector<std::string>& Names();
    // Empty when the name is not a built-in.
    static std::vector<float> Make(const std::string& name);
};

}  // namespace engine
