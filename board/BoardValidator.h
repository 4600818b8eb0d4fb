#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct BoardData;

// Refuses boards the game cannot play or Box2D cannot take. Each check returns the fault as a
// message, empty when the board passes.
class BoardValidator {
public:
    static constexpr float MIN_POINT_DISTANCE = 0.0025f;
    static constexpr float MIN_AREA = 1e-3f;
    // What a playable board may hold. The physics cost grows with the plates, their outline points and
    // how many of them lie over each other: 64 stacked plates, or 20 plates of 170 points, take minutes
    // where a shipped board takes a second. The heaviest shipped boards have 9 plates, 19 holes, 16
    // screws, 18 points per outline (162 over all plates) and 9 pairs of plates over each other; the
    // limits are three to five times that (a board at every limit still plays at well under a
    // millisecond a frame). 48 screws is also what the screw pool holds.
    static constexpr size_t MAX_IRONS = 24;
    static constexpr size_t MAX_HOLES = 64;
    static constexpr size_t MAX_SCREWS = 48;
    static constexpr size_t MAX_OUTLINE_POINTS = 64;
    static constexpr size_t MAX_BOARD_POINTS = 512;  // all plate outlines together
    static constexpr size_t MAX_OVERLAPS = 48;       // pairs of plates lying over each other
    static constexpr float MAX_COORDINATE = 100;
    // Obstacles: a few per board, each cheap; the caps only keep hostile files small.
    static constexpr size_t MAX_BOMBS = 8;
    static constexpr size_t MAX_ICE_AREAS = 8;
    static constexpr size_t MAX_ARENA_LOCKS = 4;
    static constexpr size_t MAX_LOCK_KEYS = 12;
    static constexpr float MAX_BOMB_COUNT = 3600;  // seconds or moves
    static constexpr float MAX_BOMB_RADIUS = 20;
    static constexpr float MAX_BOMB_FORCE = 1000;
    // Outlines are baked into textures: a shape wider than this is refused rather than painted.
    static constexpr float MAX_OUTLINE_EXTENT = 40;
    // A board nests 5 deep (board, plates, plate, outline, point); the obstacles' records a little more.
    static constexpr int MAX_NESTING = 16;

    static std::string Validate(const BoardData& board);
    // The bombs, ice areas, arena locks and tutorial of a board whose holes and plates passed.
    static std::string ValidateObstacles(const BoardData& board);
    // JSON text whose arrays and objects nest deeper than maxDepth is refused before it is parsed: the
    // reader and the writer of parsed values recurse once per level. One pass, strings skipped.
    static std::string CheckNesting(std::string_view text, int maxDepth = MAX_NESTING);
    // An outline (already scaled) usable as a collider: at least 3 points, neighbours more than
    // MIN_POINT_DISTANCE apart, no two edges crossing, area above MIN_AREA.
    static std::string CheckOutline(const std::vector<engine::Vector2>& outline);
    static float SignedArea(const std::vector<engine::Vector2>& outline);
    // Pairs of plates lying over each other (outlines crossing or one inside the other), counted up to
    // `stopAfter`.
    static size_t CountOverlaps(const BoardData& board, size_t stopAfter = SIZE_MAX);
    // Point inside a simple polygon (even-odd rule).
    static bool Contains(const std::vector<engine::Vector2>& outline, engine::Vector2 point);
};
