#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The shared, seedable random source.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static std::mt19937& Engine();
};

}  // namespace engine
