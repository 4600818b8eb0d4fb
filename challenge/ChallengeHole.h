#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// One coloured hole of a challenge picture. Holes record no occupancy: a screw records its own hole.
class ChallengeHole : public engine::Component {
public:
    bool hasScrew = false;  // part of the template; play never reads it
    int holeTypeId = 0;     // the colour's place in the picture's palette
    engine::Ref<engine::SpriteRenderer> holeSpr;  // tinted with the hole's colour
    engine::Color currentColor = engine::Color::white();

    // The authoring tool's set-up: colour index and colour, and the object named "Hole_<index>".
    void SetupChallengeHole(int newId, engine::Color newColor);
};
