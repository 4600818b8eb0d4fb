#pragma once

#include "challenge/ChallengeHole.h"
#include "engine/core/Component.h"

// A hole drawn on a canvas; declared with the board, nothing uses it.
class CanvasChallengeHole : public engine::Component {
public:
    engine::Ref<ChallengeHole> challengeHole;
};
