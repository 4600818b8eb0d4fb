/*
 * Captures the start value at startup, then on each render feeds it with the eased progress to the
 * shape and writes the result; Release drops the callbacks with everything they captured.
 */
#include "engine/tween/OffsetTweener.h"

namespace engine::detail {

void OffsetTweener::OnStartup() {
    start_ = getter ? getter() : Vector3{};
    if (prepare) prepare(start_);
}

void OffsetTweener::Render(double, double pos) {
    if (!setter || !shape) return;
    long long cycle = 0;
    float e = EasedProgress(pos, cycle);
    setter(shape(start_, e));
}

void OffsetTweener::Release() {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
    shape = nullptr;
    prepare = nullptr;
}

}  // namespace engine::detail
