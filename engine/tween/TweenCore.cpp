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
}

TweenCallbacks& TweenCore::Callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<TweenCallbacks>();
    return *callbacks_;
}

int TweenCore::EffectiveLoops() const {
    if (CycleDuration() <= 0) return loops < 0 ? 1 : std::max(loops, 1);  // an endless zero-length loop would never end
    return loops < 0 ? -1 : std::max(loops, 1);
}

double TweenCore::FullDuration() const {
    int n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    return CycleDuration() * n;
}

void TweenCore::Locate(double pos, long long& cycle, double& local) const {
    double d = CycleDuration();
    int n = EffectiveLoops();
    if (d <= 0) {
        cycle = n - 1;
        local = 0;
        return;
    }
    if (cycleLength_ != duration) {
        cycleLength_ = duration;
        inverseLength_ = 1.0 / d;
        cycle_ = 0;
        cycleStart_ = 0;
    }
    if (pos >= cycleStart_ && pos - cycleStart_ < d) {  // the usual case, without a division
        cycle = cycle_;
        local = pos - cycleStart_;
    } else {
        cycle = static_cast<long long>(std::floor(pos / d));
        local = pos - static_cast<double>(cycle) * d;
        cycle_ = cycle;
        cycleStart_ = static_cast<double>(cycle) * d;
    }
    if (n >= 0 && cycle >= n) {
        cycle = n - 1;
        local = d;
    }
}

float TweenCore::EasedProgress(double pos, long long& cycle) const {
    double local = 0;
    Locate(pos, cycle, local);
    double d = CycleDuration();
    float t = d > 0 && local < d ? static_cast<float>(local * inverseLength_) : 1.0f;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) t = 1.0f - t;
    return HasCustomEase() ? Easing::Evaluate(callbacks_->customEase, t) : Easing::Evaluate(ease, t);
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
    started = true;
    OnStartup();
    if (callbacks_) Fire(callbacks_->onStart);
}

void TweenCore::Step(float dt) {
    if (status != TweenStatus::Active || paused) return;
    if (!OwnerAlive()) {
        Kill();
        return;
    }
    double advance = dt;
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        advance = delayElapsed - delay;
        Startup();
        if (status != TweenStatus::Active) return;
    }
    Seek(position + advance);
}

void TweenCore::Seek(double pos) {
    double full = FullDuration();
    bool done = pos >= full;
    if (done) pos = full;
    double prev = position;
    position = pos;
    Render(prev, pos);
    if (status != TweenStatus::Active) return;
    // Marked before the callbacks, so a Complete() from OnUpdate does not run the end twice.
    if (done) status = TweenStatus::Completed;
    FireUpdate();
    if (done && status == TweenStatus::Completed && callbacks_) Fire(callbacks_->onComplete);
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

void TweenCore::Release() { callbacks_.reset(); }

}  // namespace engine::detail
