#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(0x5eed1234u);
    return engine;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Engine());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
