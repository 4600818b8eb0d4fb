#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

enum class TweenStatus { Active, Completed, Killed };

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

    Ease ease = Ease::OutQuad;
    EaseFunction customEase;
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool relative = false;
    bool nested = false;  // belongs to a sequence, which drives it
    std::function<void()> onStart, onUpdate, onComplete;

    const Object* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    TweenStatus status = TweenStatus::Active;
    bool started = false;
    float delayElapsed = 0;
    double position = 0;  // playhead after the delay, 0..FullDuration()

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

private:
    void Startup();
    void Seek(double pos);
};

}  // namespace engine::detail
