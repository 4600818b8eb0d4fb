/*
 * Forwards each call to the tween behind a weak reference, doing nothing once that tween is freed.
 * Locking the reference keeps the tween alive for the length of the call, even while its callbacks
 * run. Setters check the tween's state first, because timing and start values are taken when it
 * starts and a nested tween follows its sequence.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

// Timing of a tween is fixed once it plays or sits in a sequence.
bool TimingLocked(const detail::TweenCore& t, const char* what) {
    if (!t.nested && !t.started) return false;
    Log::Warning(std::string("Tween: ") + what + " ignored on a tween that is playing or nested");
    return true;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto c = core()) c->SetEase(ease);
    return *this;
}

TweenHandle& TweenHandle::SetEase(EaseFunction curve) {
    if (auto c = core()) c->SetCustomEase(std::move(curve));
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // An inactive tween is skipped before TimingLocked, so it logs no warning. Negative delays
    // become 0.
    if (auto c = core(); c && c->IsActive() && !TimingLocked(*c, "SetDelay")) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    // A playing tween may change its loops (to let it end), a nested one may not.
    if (auto c = core(); c && c->IsActive()) {
        if (c->nested) {
            // Called for its warning only; nested already decides the outcome.
            TimingLocked(*c, "SetLoops");
            return *this;
        }
        // Zero is stored as given and plays as one cycle. Setting 1 on an endless tween of
        // duration 2 at position 5 makes its full length 2, so the next step shows the end value
        // and completes.
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    // Works during play too, since the clock is chosen at every step.
    if (auto c = core()) c->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto c = core(); c && !c->started) c->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From() {
    if (auto c = core(); c && c->IsActive() && !c->started) {
        if (!c->MakeFrom()) Log::Warning("Tween: From() only applies to value tweens");
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    // Callbacks() allocates on demand, so the active check keeps a finished tween from getting a
    // new set after Release.
    if (auto c = core(); c && c->IsActive()) c->Callbacks().onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto c = core(); c && c->IsActive()) c->Callbacks().onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto c = core(); c && c->IsActive()) c->Callbacks().onComplete = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const {
    auto c = core();
    // The owner is checked here because a tween stays Active after its owner goes until its next
    // step notices.
    return c && c->IsActive() && c->OwnerAlive();
}

bool TweenHandle::IsPlaying() const {
    auto c = core();
    return c && c->IsActive() && c->OwnerAlive() && !c->paused;
}

void TweenHandle::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    // Only marks the tween; the manager removes it from its list in a later Update.
    if (auto c = core(); c && !c->nested) c->Kill();
}

void TweenHandle::Complete() {
    if (auto c = core()) c->Complete();
}

void TweenHandle::Pause() {
    if (auto c = core(); c && !c->nested) c->paused = true;
}

void TweenHandle::Play() {
    if (auto c = core(); c && !c->nested) c->paused = false;
}

float TweenHandle::Duration() const {
    auto c = core();
    return c ? c->duration : 0.0f;
}

}  // namespace engine
