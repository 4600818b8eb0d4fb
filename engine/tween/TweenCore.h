#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

namespace engine::detail {

enum class TweenStatus : uint8_t { Active, Completed, Killed };

// What a tween calls back, kept apart so the per-frame fields stay together.
struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onComplete;
    EaseFunction customEase;
};

class TweenCore;
using TweenList = std::vector<std::shared_ptr<TweenCore>>;
struct StepClock {
    float scaled = 0;
    float unscaled = 0;
};
// Steps list[at] and the tweens after it that share the function (the same class), each by its clock,
// so a run of one class costs no call per tween; stops at `end` and returns where it stopped. Sets
// anyEnded when a tween it visited is no longer running on its own.
using StepRun = size_t (*)(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded);

// The timeline shared by tweeners and sequences: delay, cycles, loops, callbacks and the owner.
// Engine-internal; game code holds a TweenHandle.
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    void SetOwner(const Object* target);
    bool OwnerAlive() const { return !ownerToken || ownerToken->alive; }
    bool IsActive() const { return status == TweenStatus::Active; }
    // Active and not driven by a sequence: the tween manager steps it.
    bool RunsOnItsOwn() const { return status == TweenStatus::Active && !nested; }
    // The callbacks; a custom ease is set through SetCustomEase.
    TweenCallbacks& Callbacks();
    bool HasCustomEase() const { return callbacks_ && callbacks_->customEase; }
    Ease ease() const { return ease_; }
    // Picks the curve the frames call; drops a custom ease.
    void SetEase(Ease value);
    // An empty curve goes back to the ease.
    void SetCustomEase(EaseFunction curve);
    StepRun stepRun() const { return stepRun_; }

    // One cycle, without delay and loops.
    double CycleDuration() const { return duration > 0 ? duration : 0; }
    // Loops and duration; infinite for endless loops.
    double FullDuration() const;
    // What the tween takes inside a sequence: its delay plus all its cycles.
    double NestedLength() const { return delay + FullDuration(); }

    // Advances a top-level tween by dt seconds of its clock.
    void Step(float dt);
    // Jumps to the end (the end of the current cycle for endless loops) and fires OnComplete.
    void Complete();
    void Kill() { status = TweenStatus::Killed; }

    // Called by the parent sequence: local time inside the sequence entry, delay included.
    void NestedGoto(double local);
    // Back to the start values without callbacks (a parent sequence restarts a cycle).
    void NestedRewind();

    // Drops the callbacks and their captures once the tween is out of every list.
    virtual void Release();
    // Turns a value tween into one that plays from its end value; false for other kinds.
    virtual bool MakeFrom() { return false; }

    // The fields read every frame come first, with the private ones after them.
    double position = 0;  // playhead after the delay, 0..FullDuration()
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    TweenStatus status = TweenStatus::Active;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool nested = false;  // belongs to a sequence, which drives it
    bool relative = false;

private:
    Ease ease_ = Ease::OutQuad;
    Easing::Curve curve_ = Easing::CurveOf(Ease::OutQuad);  // null while a custom ease is set
    std::unique_ptr<TweenCallbacks> callbacks_;
    StepRun stepRun_ = &StepThroughRender;
    // Object::GoneCount() when the owner was last found alive.
    unsigned long long ownerSeen_ = ~0ull;
    // The cycle the playhead was last found in, so most frames need no division to find it.
    mutable double cycleStart_ = 0;
    mutable long long cycle_ = 0;
    mutable double inverseLength_ = 0;
    mutable float cycleLength_ = 0;

public:
    std::shared_ptr<LifeToken> ownerToken;
    const Object* owner = nullptr;

protected:
    // Takes the start values, once, when the tween first plays.
    virtual void OnStartup() {}
    // Shows the state at the playhead pos, coming from prev.
    virtual void Render(double prev, double pos) = 0;
    // Shows the start state again, without callbacks.
    virtual void RenderStart() { Render(position, 0); }

    // Cycle index and local time for a playhead; the full duration is the end of the last cycle.
    void Locate(double pos, long long& cycle, double& local) const;
    // Eased progress of a tweener at a playhead, yoyo cycles played backwards.
    float EasedProgress(double pos, long long& cycle) const;
    int EffectiveLoops() const;
    static void Fire(const std::function<void()>& callback);
    void FireUpdate() {
        if (callbacks_) Fire(callbacks_->onUpdate);
    }

    // Step and Seek showing the state through render(prev, pos): a class whose Render is final
    // passes its own, called without the virtual call, with a StepRun of its own made by RunSteps.
    template <class Show>
    void StepWith(float dt, Show&& render);
    template <class Show>
    void SeekWith(double pos, Show&& render);
    void SetStepRun(StepRun run) { stepRun_ = run; }
    template <class StepOne>
    static size_t RunSteps(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded, StepRun self,
                           StepOne&& stepOne);

private:
    void Startup();
    void Seek(double pos);
    void FireAfterSeek(bool done);
    // OwnerAlive, looking at the owner only when some object has gone since it last did.
    bool OwnerStillAlive();
    static size_t StepThroughRender(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded);
};

inline int TweenCore::EffectiveLoops() const {
    if (CycleDuration() <= 0) return loops < 0 ? 1 : std::max(loops, 1);  // an endless zero-length loop would never end
    return loops < 0 ? -1 : std::max(loops, 1);
}

inline double TweenCore::FullDuration() const {
    int n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    return CycleDuration() * n;
}

inline bool TweenCore::OwnerStillAlive() {
    if (ownerSeen_ == Object::GoneCount()) return true;
    if (!OwnerAlive()) return false;
    ownerSeen_ = Object::GoneCount();
    return true;
}

inline void TweenCore::Locate(double pos, long long& cycle, double& local) const {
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

inline float TweenCore::EasedProgress(double pos, long long& cycle) const {
    double local = 0;
    Locate(pos, cycle, local);
    double d = CycleDuration();
    float t = d > 0 && local < d ? static_cast<float>(local * inverseLength_) : 1.0f;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) t = 1.0f - t;
    return curve_ ? curve_(t) : Easing::Evaluate(callbacks_->customEase, t);
}

template <class Show>
void TweenCore::StepWith(float dt, Show&& render) {
    if (status != TweenStatus::Active || paused) return;
    if (!OwnerStillAlive()) {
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
    SeekWith(position + advance, render);
}

template <class Show>
void TweenCore::SeekWith(double pos, Show&& render) {
    double full = FullDuration();
    bool done = pos >= full;
    if (done) pos = full;
    double prev = position;
    position = pos;
    render(prev, pos);
    if (status != TweenStatus::Active) return;
    // Marked before the callbacks, so a Complete() from OnUpdate does not run the end twice.
    if (done) status = TweenStatus::Completed;
    if (callbacks_) FireAfterSeek(done);
}

// The list is read by index on every step, as callbacks may kill tweens (they add to another list).
template <class StepOne>
size_t TweenCore::RunSteps(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded, StepRun self,
                           StepOne&& stepOne) {
    do {
        TweenCore* t = list[at].get();
        if (t->RunsOnItsOwn()) stepOne(*t, t->unscaled ? clock.unscaled : clock.scaled);
        anyEnded |= !t->RunsOnItsOwn();
        ++at;
    } while (at < end && list[at]->stepRun_ == self);
    return at;
}

}  // namespace engine::detail
