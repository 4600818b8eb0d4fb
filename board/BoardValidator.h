#pragma once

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
    static constexpr size_t MAX_OUTLINE_POINTS = 256;
    static constexpr size_t MAX_HOLES = 256;
    static constexpr size_t MAX_IRONS = 64;
    static constexpr float MAX_COORDINATE = 100;
    // Outlines are baked into textures: a shape wider than this is refused rather than painted.
    static constexpr float MAX_OUTLINE_EXTENT = 40;
    // A board nests 5 deep (board, plates, plate, outline, point); the obstacles' records a little more.
    static constexpr int MAX_NESTING = 16;

    static std::string Validate(const BoardData& board);
    // JSON text whose arrays and objects nest deeper than maxDepth is refused before it is parsed: the
    // reader and the writer of parsed values recurse once per level. One pass, strings skipped.
    static std::string CheckNesting(std::string_view text, int maxDepth = MAX_NESTING);
    // An outline (already scaled) usable as a collider: at least 3 points, neighbours more than
    // MIN_POINT_DISTANCE apart, no two edges crossing, area above MIN_AREA.
    static std::string CheckOutline(const std::vector<engine::Vector2>& outline);
    static float SignedArea(const std::vector<engine::Vector2>& outline);
    // Point inside a simple polygon (even-odd rule).
    static bool Contains(const std::vector<engine::Vector2>& outline, engine::Vector2 point);
};
