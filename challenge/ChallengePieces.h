#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
struct Prefab;
}  // namespace engine

// The look and parts of the challenge board's pieces: a hole is a coloured tile (its pixel) with a dark
// socket and a collider on the hole layer; a screw is a coloured head over a thread, with a collider on
// the screw layer that covers the hole under it.
class ChallengePieces {
public:
    static constexpr float PITCH_X = 1.36f;  // the picture grid, world units per pixel
    static constexpr float PITCH_Y = 1.39f;
    static constexpr float HOLE_RADIUS = 0.6f;
    static constexpr float SCREW_RADIUS = 0.64f;  // covers its hole, so a tap there means the screw
    static constexpr float SCREW_SPEED = 0.18f;   // seconds of a lift or a drop
    static constexpr float SCREW_VISUAL_SCALE = 0.27f;  // head and thread are drawn in local units of this scale

    // Bakes the tile and thread pictures once ("challenge_tile", "challenge_thread").
    static void RegisterSprites();
    // Adds a hole's parts and its ChallengeHole to `go`, tinted with `color`.
    static void BuildHole(engine::GameObject& go, int holeTypeId, engine::Color color);
    // The dark base plate under a picture, a rounded rectangle around the holes' area (local units of `root`).
    static void BuildPlate(engine::GameObject& root, engine::Rect area);
    static engine::Prefab HoleTemplate();
    static engine::Prefab ScrewTemplate();
    // The authoring tool's grid marker: a faint ring carrying ChallengeSampleHole.
    static engine::Prefab SampleHoleTemplate();
};
