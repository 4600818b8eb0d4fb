#pragma once

#include "engine/tween/Ease.h"

namespace engine {

struct Easing {
    using Curve = float (*)(float);

    // Eased progress for t in [0, 1]; t outside is clamped, and 0 and 1 map exactly to 0 and 1.
    static float Evaluate(Ease ease, float t);
    static float Evaluate(const EaseFunction& curve, float t);
    // The same as Evaluate(ease, t) as one function per ease, picked once and called every frame.
    static Curve CurveOf(Ease ease);
};

}  // namespace engine
