/*
 * Moves one tween's playhead, whether the manager steps it, a sequence positions it or Complete()
 * jumps it. Each route runs Startup on first play, then SeekWith, which sets the position,
 * renders, settles the status and only then fires callbacks. Since a callback can kill the tween,
 * status is read again after Startup and before onComplete.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Easing.h"

namespace engine::detail {

void TweenCore::SetOwner(const Object* target) {
    owner = target;
    ownerToken = target ? target->Token() : nullptr;
    // Forces the next step to check the new token rather than reuse what was found for the
    // previous owner.
    ownerSeen_ = ~0ull;
}

void TweenCore::SetEase(Ease value) {
    ease_ = value;
    curve_ = Easing::CurveOf(value);
    if (HasCustomEase()) callbacks_->customEase = nullptr;
}

void TweenCore::SetCustomEase(EaseFunction curve) {
    Callbacks().customEase = std::move(curve);
    // A null curve_ sends EasedProgress to customEase, so the two must change together.
    curve_ = HasCustomEase() ? nullptr : Easing::CurveOf(ease_);
}

TweenCallbacks& TweenCore::Callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<TweenCallbacks>();
    return *callbacks_;
}

void TweenCore::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    auto keep = callback;  // the callback may replace itself on its tween
    try {
        keep();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback error: ") + e.what());
    }
}

void TweenCore::Startup() {
    // Set before onStart fires, so a Complete() from that callback does not start the tween twice.
    started = true;
    OnStartup();
    if (callbacks_) Fire(callbacks_->onStart);
}

void TweenCore::Step(float dt) {
    StepWith(dt, [this](double prev, double pos) { Render(prev, pos); });
}

void TweenCore::Seek(double pos) {
    SeekWith(pos, [this](double prev, double at) { Render(prev, at); });
}

void TweenCore::FireAfterSeek(bool done) {
    FireUpdate();
    if (done && status == TweenStatus::Completed && callbacks_) Fire(callbacks_->onComplete);
}

size_t TweenCore::StepThroughRender(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded) {
    return RunSteps(list, at, end, clock, anyEnded, &StepThroughRender, [](TweenCore& t, float dt) { t.Step(dt); });
}

void TweenCore::Complete() {
    if (status != TweenStatus::Active || nested) return;
    if (!OwnerAlive()) {
        Kill();
        return;
    }
    if (!started) {
        Startup();
        if (status != TweenStatus::Active) return;
    }
    if (EffectiveLoops() < 0) {
        long long cycle = 0;
        double local = 0;
        Locate(position, cycle, local);
        // Makes the length finite: with duration 2 and position 5 the cycle is 2, loops becomes 3
        // and the seek goes to 6.
        loops = static_cast<int>(cycle + 1);
    }
    Seek(FullDuration());
}

void TweenCore::NestedGoto(double local) {
    if (status == TweenStatus::Killed) return;
    if (!OwnerAlive()) {
        Kill();
        return;
    }
    if (!started) {
        if (local < delay) return;
        Startup();
        if (status == TweenStatus::Killed) return;
    }
    double pos = std::max(0.0, local - delay);
    // A sequence may move back into a finished entry, which then plays and completes again.
    if (status == TweenStatus::Completed && pos < FullDuration()) status = TweenStatus::Active;
    if (status == TweenStatus::Completed) return;
    Seek(pos);
}

void TweenCore::NestedRewind() {
    if (status == TweenStatus::Killed || !started || !OwnerAlive()) return;
    RenderStart();
    position = 0;
    if (status == TweenStatus::Completed) status = TweenStatus::Active;
}

void TweenCore::Release() {
    callbacks_.reset();
    // The custom ease went with the callbacks, and EasedProgress would dereference null if curve_
    // stayed null.
    curve_ = Easing::CurveOf(ease_);
}

}  // namespace engine::detail
