#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct BoardData;

// Plays one board headless in the game scene: taps in order, letting the board settle between taps,
// and reports what each tap did. The replay tool and the level tests share it.
class BoardReplay {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr float QUIET_TIME = 0.5f;  // no plate moving for this long: settled
    static constexpr float MAX_SETTLE = 10.0f;

    struct Tap {
        std::optional<int> hole;  // tap at this hole's position...
        engine::Vector2 point;    // ...or at this world point
    };
    struct TapResult {
        int tap = 0;
        std::optional<int> hole;
        engine::Vector2 point;
        int moveCount = 0;
        int objectLeft = 0;
        std::vector<int> fallen;   // plate ids through the bar
        std::optional<int> lifted;  // hole id of the lifted screw
    };
    struct Result {
        bool started = false;
        std::string error;
        std::vector<TapResult> taps;
        bool won = false;
        long long frames = 0;
    };

    // Reads a tap list: [{"hole": 3}, {"x": 1, "y": 2}, ...] or {"taps": [...]}; none (with a message) when malformed.
    static std::optional<std::vector<Tap>> ParseTaps(std::string_view text, std::string& error);
    // Runs the engine headless on dataDir (a temporary folder of the caller), plays the taps and stops it.
    // onTap, when given, receives each tap's result as it happens.
    static Result Play(const BoardData& board, const std::vector<Tap>& taps, const std::string& dataDir,
                       const std::function<void(const TapResult&)>& onTap = {});
    // Taps the board in play where the player would (a press and release at the hole's or point's place
    // on screen) and returns the world point tapped; none when the board has no such hole.
    static std::optional<engine::Vector2> TapOnScreen(const Tap& tap);
    static std::string ToJsonLine(const TapResult& tap);
    static std::string ToJsonLine(const Result& result);
};
