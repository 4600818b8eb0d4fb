#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

enum class TweenStatus : uint8_t { Active, Completed, Killed };

// What a tween calls back, kept apart so the per-frame fields stay together.
struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onComplete;
    EaseFunction customEase;
};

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
    TweenCallbacks& Callbacks();
    bool HasCustomEase() const { return callbacks_ && callbacks_->customEase; }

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

    // The fields read every frame come first and share a cache line.
    double position = 0;  // playhead after the delay, 0..FullDuration()
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    int loops = 1;  // -1: endless
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    TweenStatus status = TweenStatus::Active;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool nested = false;  // belongs to a sequence, which drives it
    bool relative = false;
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

private:
    void Startup();
    void Seek(double pos);

    std::unique_ptr<TweenCallbacks> callbacks_;
    // The cycle the playhead was last found in, so most frames need no division to find it.
    mutable double cycleStart_ = 0;
    mutable long long cycle_ = 0;
    mutable float cycleLength_ = 0;
    mutable double inverseLength_ = 0;
};

}  // namespace engine::detail
