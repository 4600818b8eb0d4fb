#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Splits polygon outlines into convex pieces small enough for the physics engine.
class PolygonDecomposition {
public:
    // Points closer than this are one point.
    static constexpr float WELD_DISTANCE = 0.0025f;
    // The physics engine's collision tolerance; pieces thinner or with edges shorter than this are slivers.
    static constexpr float LINEAR_SLOP = 0.005f;
    static constexpr int MAX_PIECE_VERTICES = 8;

    struct Result {
        std::vector<std::vector<Vector2>> pieces;  // convex, counter-clockwise
        std::string error;                          // why the outline was refused
        bool ok() const { return error.empty(); }
    };

    // A simple outline of either winding, convex or concave: ear-clipped, then triangles merged
    // into convex pieces of at most maxVertices (Hertel-Mehlhorn).
    static Result Decompose(const std::vector<Vector2>& outline, int maxVertices = MAX_PIECE_VERTICES);

    // Turns a piece into one the physics engine accepts at its final scale: welds points closer
    // than the slop, keeps the convex hull and returns false for a sliver (fewer than 3 points,
    // area or thickness below the slop).
    static bool MakeSafeConvex(std::vector<Vector2>& piece);

    static float SignedArea(const std::vector<Vector2>& polygon);
};

}  // namespace engine
