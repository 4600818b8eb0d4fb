#pragma once

#include "challenge/ChallengeHole.h"
#include "engine/core/Component.h"

// One cell of the authoring tool's sample grid, over one pixel of the picture.
class ChallengeSampleHole : public engine::Component {
public:
    engine::Ref<ChallengeHole> currentHole;  // the hole placed on its pixel, if any
};
