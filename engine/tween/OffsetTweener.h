#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// A Vector3 tween shaped by a function of the start value and the eased progress (punches, shakes, jumps).
// The shape must return its final value exactly at progress 1.
class OffsetTweener : public TweenCore {
public:
    using Shape = std::function<Vector3(Vector3 start, float progress)>;

    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    Shape shape;
    // Runs once at startup, before the first shape call (shakes draw their random points here).
    std::function<void(Vector3 start)> prepare;

    void Release() override;

protected:
    void OnStartup() override;
    void Render(double prev, double pos) override;

private:
    Vector3 start_;
};

}  // namespace engine::detail
