/*
 * Draws a uniform index into the caller's move list, which must not be empty.
 */
#include "tools/levels/RandomPlayer.h"

namespace levels {

const Move& RandomPlayer::Pick(const std::vector<Move>& moves) {
    std::uniform_int_distribution<size_t> pick(0, moves.size() - 1);
    return moves[pick(random_)];
}

}  // namespace levels
