#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Easing curves; every curve maps 0 to 0 and 1 to 1 exactly.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// How a looping tween starts its next cycle.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play back to the start value
    Incremental,  // continue from the end value by the same change
};

// How rotation tweens pick their path.
enum class RotateMode : uint8_t {
    Fast,           // each euler angle takes its shortest way (never beyond 180 degrees)
    FastBeyond360,  // the angles are interpolated as given
};

// A custom curve (for example a designer's curve): progress 0..1 in, eased progress out.
using EaseFunction = std::function<float(float)>;

}  // namespace engine
