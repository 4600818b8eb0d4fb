#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/BoardModel.h"

struct BoardData;

namespace levels {

// The real game, headless, with one board in its game scene: moves are two taps on the screen (lift,
// then target) and the board settles between moves. What it reports is read from the game's own
// pieces (holes, plate pins, the move test of Level), never from the model.
class GameSession {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr float QUIET_TIME = 0.3f;  // no plate swinging for this long: settled
    static constexpr float MAX_SETTLE = 12.0f;

    // Starts the engine on dataDir (a temporary folder of the caller); stops it when destroyed.
    explicit GameSession(const std::string& dataDir);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return started_; }
    // Opens the game scene on the board (a fresh copy each time) and lets it settle.
    bool Load(const BoardData& board);

    int holeCount() const { return static_cast<int>(holeIds_.size()); }
    bool HasScrew(int hole) const;
    bool CanLift(int hole) const;
    bool CanMoveInto(int hole) const;
    bool HoldsPlate(int hole) const;
    std::vector<Move> UsefulMoves() const;
    std::vector<Move> Moves() const;
    // Taps the screw, then the target hole, and lets the board settle. False when the game made no move.
    bool Play(Move move);
    // Taps one hole (its screw or the hole itself) and lets the board settle.
    void Tap(int hole);
    // Waits for falling plates to pass the bar; true when the step is won.
    bool FinishFalls();
    bool Won() const;
    int PlatesLeft() const;
    int MoveCount() const;
    long long frames() const { return frames_; }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // The game's state in the model's terms (plates swung or in place told by how far they turned).
    BoardState ReadState(const BoardModel& model) const;
    // How far a plate (list order) has turned since the board was set up, in degrees.
    float PlateTurn(int plate) const;

private:
    void Frame();
    void Settle(bool untilFallen);
    void TapAt(int hole);
    bool started_ = false;
    long long frames_ = 0;
    std::vector<int> holeIds_;
    std::vector<float> startRotation_;  // per plate, degrees
    std::vector<float> plateRadius_;    // per plate: farthest outline point from its origin
};

}  // namespace levels
