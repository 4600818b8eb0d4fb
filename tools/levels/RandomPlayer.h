#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tools/levels/BoardModel.h"

namespace levels {

// A player without a plan: each turn it picks one of the offered moves uniformly, from its own seeded
// generator, so a game is the same wherever it is played.
class RandomPlayer {
public:
    explicit RandomPlayer(uint64_t seed) : random_(seed) {}
    const Move& Pick(const std::vector<Move>& moves);

private:
    std::mt19937_64 random_;
};

}  // namespace levels
