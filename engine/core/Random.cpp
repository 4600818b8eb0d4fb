#include "engine/core/Random.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// One round of splitmix64: nearby readings (a millisecond apart) give unrelated seeds.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::mt19937& Random::Engine() {
    // A fixed state until a run seeds it: tools and tests that never start a run repeat themselves.
    static std::mt19937 engine(0x5eed1234u);
    return engine;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::SeedFromClock() {
    const auto wallMs = static_cast<uint64_t>(Clock::Device().UtcNowMs());
    const auto monotonicNs = static_cast<uint64_t>(std::llround(MonotonicSource::Current().Seconds() * 1e9));
    const uint64_t mixed = Mix(Mix(wallMs) ^ monotonicNs);
    return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

uint32_t Random::SeedForRun(std::optional<uint32_t> fixed) {
    const uint32_t seed = fixed ? *fixed : SeedFromClock();
    InitState(seed);
    Log::Info("Random: seed " + std::to_string(seed) + (fixed ? " (fixed)" : " (from the clock)"));
    return seed;
}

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
