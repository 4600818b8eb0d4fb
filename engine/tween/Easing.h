#pragma once

#include "engine/tween/Ease.h"

namespace engine {

struct Easing {
    // Eased progress for t in [0, 1]; t outside is clamped, and 0 and 1 map exactly to 0 and 1.
    static float Evaluate(Ease ease, float t);
    static float Evaluate(const EaseFunction& curve, float t);
};

}  // namespace engine
