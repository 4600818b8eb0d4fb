#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// The shared, seedable random source.
class Random {
public:
    static void InitState(uint32_t seed);
    // Seeds the source for a run: `fixed` when given, else a seed drawn from the device clock and the
    // monotonic source (Clock.h), so two runs differ. Logs the seed and returns it.
    static uint32_t SeedForRun(std::optional<uint32_t> fixed);
    // The seed the clock readings give; the same readings give the same seed.
    static uint32_t SeedFromClock();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static std::mt19937& Engine();
};

}  // namespace engine
