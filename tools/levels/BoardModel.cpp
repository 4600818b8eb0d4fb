/*
 * Plays the move rules on bit masks, one bit per hole. The constructor turns the geometry into
 * fixed masks, and the queries combine these with the screws and plate statuses of a state. Start
 * and Apply both end in Settle, so the states they return already have their plates swung or
 * fallen. A search goes from Start through Moves or UsefulMoves to Apply, until IsWon finds no
 * plate left.
 */
#include "tools/levels/BoardModel.h"

#include <algorithm>

namespace levels {

BoardModel::BoardModel(BoardGeometry geometry) : geometry_(std::move(geometry)) {
    platesOnHole_.assign(geometry_.holes.size(), {});
    for (int p = 0; p < plateCount(); ++p)
        for (int pin : geometry_.plates[static_cast<size_t>(p)].pins) platesOnHole_[static_cast<size_t>(pin)].push_back(p);
    unlockNumber_.assign(geometry_.holes.size(), 0);
    for (int h = 0; h < holeCount(); ++h) {
        if (!geometry_.hasIce[static_cast<size_t>(h)]) continue;
        const auto& plates = platesOnHole_[static_cast<size_t>(h)];
        // Over no plate at all the ice keeps its authored two cracks and nothing can crack it.
        unlockNumber_[static_cast<size_t>(h)] = plates.empty() ? 1000 : std::min<int>(static_cast<int>(plates.size()), 2);
        // Settle records a hanging only for these plates. Recording it for others would make
        // states that play alike compare as different.
        for (int p : plates) icePinned_ |= 1u << p;
        iceMask_ |= 1ull << h;
    }
    for (int h = 0; h < holeCount(); ++h) {
        allHoles_ |= 1ull << h;
        if (geometry_.hasLock[static_cast<size_t>(h)]) lockMask_ |= 1ull << h;
    }
    for (const auto& plate : geometry_.plates) {
        uint64_t pins = 0;
        for (int pin : plate.pins) pins |= 1ull << pin;
        pinMask_.push_back(pins);
        // A pose blocks the holes it covers without having a hole of its own there.
        auto block = [&](const PlatePose& pose) {
            uint64_t mask = 0;
            for (int h = 0; h < holeCount(); ++h)
                if (pose.covers[static_cast<size_t>(h)] && !pose.holeThere[static_cast<size_t>(h)]) mask |= 1ull << h;
            return mask;
        };
        std::vector<uint64_t> masks(FALLEN + 1, 0);
        masks[AT_START] = block(plate.start);
        // Indexed by status, so pin k is at k + 1. The loop stops short of FALLEN, whose mask
        // stays empty.
        for (size_t k = 0; k < plate.hanging.size() && k + 1 < FALLEN; ++k) masks[k + 1] = block(plate.hanging[k]);
        blockMask_.push_back(std::move(masks));
    }
}

BoardState BoardModel::Start() const {
    BoardState s;
    for (int h = 0; h < holeCount(); ++h)
        if (geometry_.hasScrew[static_cast<size_t>(h)]) s.screws |= 1ull << h;
    return Settle(s);
}

// Clears the plate's four bits before writing the new value: status 3 for plate 2 goes into bits 8
// to 11.
void BoardModel::SetStatus(BoardState& s, int plate, int status) {
    s.plates &= ~(15ull << (plate * 4));
    s.plates |= static_cast<uint64_t>(status) << (plate * 4);
}

bool BoardModel::IsWon(const BoardState& s) const { return PlatesLeft(s) == 0; }

int BoardModel::PlatesLeft(const BoardState& s) const {
    int left = 0;
    for (int p = 0; p < plateCount(); ++p) left += Status(s, p) != FALLEN;
    return left;
}

// A fallen plate gets its authored pose, so callers that care must check the status first.
const PlatePose& BoardModel::Pose(const BoardState& s, int plate) const {
    const PlateGeometry& g = geometry_.plates[static_cast<size_t>(plate)];
    int status = Status(s, plate);
    return status == AT_START || status == FALLEN ? g.start : g.hanging[static_cast<size_t>(status - 1)];
}

uint64_t BoardModel::LiftableMask(const BoardState& s) const {
    uint64_t mask = s.screws & ~lockMask_;
    // Each round clears the lowest set bit, visiting only frozen screws that are not locked. A
    // hole needing two cracks stays frozen while just one of its plates has hung.
    for (uint64_t ice = mask & iceMask_; ice; ice &= ice - 1) {
        int hole = __builtin_ctzll(ice);
        int cracks = 0;
        for (int p : platesOnHole_[static_cast<size_t>(hole)]) cracks += (s.hung >> p) & 1u;
        if (cracks < unlockNumber_[static_cast<size_t>(hole)]) mask &= ~(1ull << hole);
    }
    return mask;
}

// One covering plate is enough to block a hole. The screw about to move still fills its own hole,
// so that hole is not a target.
uint64_t BoardModel::TargetMask(const BoardState& s) const {
    uint64_t blocked = 0;
    for (int p = 0; p < plateCount(); ++p) {
        int status = Status(s, p);
        if (status != FALLEN) blocked |= blockMask_[static_cast<size_t>(p)][static_cast<size_t>(status)];
    }
    return allHoles_ & ~s.screws & ~lockMask_ & ~blocked;
}

uint64_t BoardModel::HeldMask(const BoardState& s) const {
    uint64_t held = 0;
    for (int p = 0; p < plateCount(); ++p) {
        int status = Status(s, p);
        if (status == FALLEN) continue;
        // A plate at its start is held by all its remaining pins, a swung one by its pivot alone.
        if (status == AT_START) held |= pinMask_[static_cast<size_t>(p)] & s.screws;
        else held |= (1ull << geometry_.plates[static_cast<size_t>(p)].pins[static_cast<size_t>(status - 1)]) & s.screws;
    }
    return held;
}

// Every liftable screw is paired with every open hole, in rising order of both. The output is
// cleared first, so one vector can serve many calls.
void BoardModel::Moves(const BoardState& s, std::vector<Move>& out) const {
    out.clear();
    uint64_t targets = TargetMask(s);
    if (!targets) return;
    for (uint64_t from = LiftableMask(s); from; from &= from - 1)
        for (uint64_t to = targets; to; to &= to - 1) out.push_back({__builtin_ctzll(from), __builtin_ctzll(to)});
}

void BoardModel::UsefulMoves(const BoardState& s, std::vector<Move>& out) const {
    out.clear();
    uint64_t targets = TargetMask(s);
    if (!targets) return;
    for (uint64_t from = LiftableMask(s) & HeldMask(s); from; from &= from - 1)
        for (uint64_t to = targets; to; to &= to - 1) out.push_back({__builtin_ctzll(from), __builtin_ctzll(to)});
}

// The move is not checked here; it has to come from the move lists or pass CanLift and
// CanMoveInto.
BoardState BoardModel::Apply(const BoardState& s, Move move) const {
    BoardState next = s;
    next.screws &= ~(1ull << move.from);
    next.screws |= 1ull << move.to;
    return Settle(next);
}

// One pass is enough, because a plate's fate depends on the screws and its own status, not on
// other plates.
BoardState BoardModel::Settle(BoardState s) const {
    for (int p = 0; p < plateCount(); ++p) {
        int status = Status(s, p);
        if (status == FALLEN) continue;
        const PlateGeometry& g = geometry_.plates[static_cast<size_t>(p)];
        if (status != AT_START) {
            // A swung plate falls as soon as its pivot is empty, whatever its other pins hold, and
            // never returns to its start.
            if (!HasScrew(s, g.pins[static_cast<size_t>(status - 1)])) SetStatus(s, p, FALLEN);
            continue;
        }
        uint64_t held = pinMask_[static_cast<size_t>(p)] & s.screws;
        int holding = __builtin_popcountll(held);
        int last = -1;
        // Finds the place of the one remaining screw in the pin list: with pins 2, 5 and 7 and a
        // screw left in 5, last is 1 and the status becomes 2.
        if (holding == 1)
            for (size_t k = 0; k < g.pins.size(); ++k)
                if (HasScrew(s, g.pins[k])) last = static_cast<int>(k);
        if (holding == 0) {
            SetStatus(s, p, FALLEN);
        } else if (holding == 1) {
            if ((icePinned_ >> p) & 1u) s.hung |= 1u << p;
            // A plate that hangs in place keeps its start status, so its other holes stay open and
            // a screw put back there holds it again. Its crack has been counted all the same.
            if (!g.hanging[static_cast<size_t>(last)].inPlace) SetStatus(s, p, last + 1);
        }
    }
    return s;
}

}  // namespace levels
