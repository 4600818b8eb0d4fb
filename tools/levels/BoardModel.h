#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/levels/BoardGeometry.h"

namespace levels {

// The play state of a board between moves, once every plate has settled.
struct BoardState {
    uint64_t screws = 0;  // bit per hole: it holds a screw
    uint64_t plates = 0;  // 4 bits per plate: BoardModel::AT_START, FALLEN or hanging swung on pin (value - 1)
    uint32_t hung = 0;    // plates pinned by an ice screw that have hung on a single pin (each cracks it once)
    bool operator==(const BoardState&) const = default;
};

struct BoardStateHash {
    size_t operator()(const BoardState& s) const {
        uint64_t h = s.screws * 0x9E3779B97F4A7C15ull;
        h ^= (s.plates + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
        h ^= (s.hung + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2));
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// A move: the screw of one hole into another hole.
struct Move {
    int from = -1, to = -1;  // board hole indices
    bool operator==(const Move&) const = default;
};

// The game's move rules on a board's geometry: a screw can be lifted unless it is locked or still
// frozen; it can go into a free hole when every plate over that hole has a hole of its own there; a
// plate with two or more holding pins stays, with one it swings on it, with none it falls.
class BoardModel {
public:
    static constexpr int AT_START = 0;
    static constexpr int FALLEN = 15;

    explicit BoardModel(BoardGeometry geometry);

    const BoardGeometry& geometry() const { return geometry_; }
    int holeCount() const { return static_cast<int>(geometry_.holes.size()); }
    int plateCount() const { return static_cast<int>(geometry_.plates.size()); }

    BoardState Start() const;
    static int Status(const BoardState& s, int plate) { return static_cast<int>((s.plates >> (plate * 4)) & 15u); }
    static bool HasScrew(const BoardState& s, int hole) { return (s.screws >> hole) & 1u; }
    bool IsWon(const BoardState& s) const;
    int PlatesLeft(const BoardState& s) const;
    const PlatePose& Pose(const BoardState& s, int plate) const;

    bool CanLift(const BoardState& s, int hole) const { return (LiftableMask(s) >> hole) & 1u; }
    bool CanMoveInto(const BoardState& s, int hole) const { return (TargetMask(s) >> hole) & 1u; }
    // The screw there pins a plate still on the board.
    bool HoldsPlate(const BoardState& s, int hole) const { return (HeldMask(s) >> hole) & 1u; }
    uint64_t LiftableMask(const BoardState& s) const;
    uint64_t TargetMask(const BoardState& s) const;
    uint64_t HeldMask(const BoardState& s) const;
    void Moves(const BoardState& s, std::vector<Move>& out) const;
    // Moves of a screw that still holds a plate (what a player without a plan tries).
    void UsefulMoves(const BoardState& s, std::vector<Move>& out) const;
    BoardState Apply(const BoardState& s, Move move) const;

private:
    static void SetStatus(BoardState& s, int plate, int status);
    BoardState Settle(BoardState s) const;
    BoardGeometry geometry_;
    std::vector<std::vector<int>> platesOnHole_;  // plates pinned at each hole at set-up
    std::vector<uint64_t> pinMask_;                 // per plate: its pins
    std::vector<std::vector<uint64_t>> blockMask_;  // per plate and status: holes it covers without a hole there
    uint64_t allHoles_ = 0, lockMask_ = 0, iceMask_ = 0;
    std::vector<int> unlockNumber_;               // ice holes: cracks needed
    uint32_t icePinned_ = 0;                      // plates pinned by an ice screw
};

}  // namespace levels
