#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct Prefab;
}  // namespace engine
class ChallengeLevel;

// One hole of a challenge board template: where it sits under the board's root, its colour index and colour.
struct ChallengeHoleRecord {
    engine::Vector2 position;
    int holeTypeId = 0;
    engine::Color color;
};

// A challenge board template as the authoring tool writes it (assets/challenge/<name>.json).
struct ChallengeBoardRecord {
    std::string challengeName;
    float widthCount = 0;
    std::vector<ChallengeHoleRecord> holes;  // pixel order, bottom row first
};

// Reads, checks and writes board templates, and turns one into the template the board is instantiated from.
class ChallengeBoardFile {
public:
    struct Parsed {
        std::optional<ChallengeBoardRecord> board;
        std::string error;  // set when board is empty
    };

    static Parsed Parse(const std::string& text, const std::string& source);
    // Why the board cannot be played (fewer than 2 holes, a single colour, a colour index outside the
    // board's palette), or empty when it can.
    static std::string Validate(const ChallengeBoardRecord& board);
    static std::string ToJson(const ChallengeBoardRecord& board);
    // What an authored level holds: its holes' places relative to its root, their indices and colours.
    static ChallengeBoardRecord FromLevel(const ChallengeLevel& level);
    // The board template: a root carrying ChallengeLevel with one ChallengeHole child per hole.
    static engine::Prefab MakePrefab(const ChallengeBoardRecord& board);

    static std::string ColorToHex(engine::Color color);
    static std::optional<engine::Color> HexToColor(const std::string& hex);
};
