#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineState.h"

namespace engine {
namespace {

struct SchedulerState {
    std::vector<std::shared_ptr<RoutineState>> running;
    long long fixedSteps = 0;
};
SchedulerState& S() {
    static SchedulerState s;
    return s;
}

bool HostGone(const RoutineState& r) {
    return !r.hostToken || !r.hostToken->alive || !r.host->gameObject()->activeInHierarchy();
}

void Finish(RoutineState& r) {
    r.done = true;
    if (r.handle) {
        r.handle.destroy();
        r.handle = nullptr;
    }
}

// Runs the routine until its next wait; finishes it when it returns or throws.
void Advance(RoutineState& r) {
    if (r.done || !r.handle) return;
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine error: ") + e.what());
        } catch (...) {
            Log::Error("Routine error: unknown exception");
        }
        Finish(r);
        return;
    }
    if (r.handle.done() || r.stopRequested) Finish(r);
}

bool Due(RoutineState& r, RoutineWait::Kind phase) {
    auto& w = r.handle.promise().wait;
    if (phase == RoutineWait::Kind::EndOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
    if (phase == RoutineWait::Kind::FixedStep)
        return w.kind == RoutineWait::Kind::FixedStep && S().fixedSteps > w.fixedStep;
    switch (w.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::NextFrame: return Time::frameCount > w.frame;
        case RoutineWait::Kind::ScaledSeconds: return Time::time >= w.until;
        case RoutineWait::Kind::RealSeconds: return Time::realtimeSinceStartup >= w.until;
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
        case RoutineWait::Kind::While: return !w.predicate || !w.predicate();
        case RoutineWait::Kind::Child: return !w.child || w.child->done;
        default: return false;
    }
}

void ResumePhase(RoutineWait::Kind phase) {
    auto& list = S().running;
    size_t count = list.size();  // routines started during this pass wait for the next one
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        auto r = list[i];
        if (r->done) continue;
        if (HostGone(*r)) {
            Finish(*r);
            continue;
        }
        if (!Due(*r, phase)) continue;
        r->handle.promise().wait = RoutineWait{};
        Advance(*r);
    }
    std::erase_if(list, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

detail::WaitAwaiter Make(RoutineWait w) { return detail::WaitAwaiter{std::move(w)}; }

}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_ready() { return !child || !*child; }

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    // The parent's host is the running routine's host: find it among the running states.
    const Component* host = nullptr;
    for (auto& r : S().running)
        if (r->handle == parent) host = r->host;
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    if (host) w.child = RoutineScheduler::Start(const_cast<Component*>(host), std::move(*child));
    parent.promise().wait = std::move(w);
}

detail::WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = Time::frameCount;
    return Make(std::move(w));
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.until = Time::time + seconds;
    return Make(std::move(w));
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::realtimeSinceStartup + seconds;
    return Make(std::move(w));
}

detail::WaitAwaiter WaitForEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return Make(std::move(w));
}

detail::WaitAwaiter WaitForFixedUpdate() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::FixedStep;
    w.fixedStep = S().fixedSteps;
    return Make(std::move(w));
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(predicate);
    bool ready = !w.predicate || w.predicate();
    auto a = Make(std::move(w));
    a.ready = ready;
    return a;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::While;
    w.predicate = std::move(predicate);
    bool ready = !w.predicate || !w.predicate();
    auto a = Make(std::move(w));
    a.ready = ready;
    return a;
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->host = host;
    state->hostToken = host->Token();
    if (HostGone(*state)) {
        Log::Warning("Coroutine couldn't be started because the object '" + host->gameObject()->name + "' is inactive");
        state->done = true;
        return state;
    }
    S().running.push_back(state);
    Advance(*state);  // runs synchronously up to its first wait
    return state;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    Finish(*state);
}

void RoutineScheduler::StopHost(const Component* host) {
    for (auto& r : S().running)
        if (r->host == host) Stop(r);
}

void RoutineScheduler::ResumeAfterUpdate() { ResumePhase(RoutineWait::Kind::None); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePhase(RoutineWait::Kind::EndOfFrame); }
void RoutineScheduler::ResumeAfterFixedStep() {
    ++S().fixedSteps;
    ResumePhase(RoutineWait::Kind::FixedStep);
}

size_t RoutineScheduler::RunningCount() {
    return static_cast<size_t>(std::count_if(S().running.begin(), S().running.end(),
                                             [](auto& r) { return !r->done; }));
}

void RoutineScheduler::Reset() {
    auto list = std::move(S().running);
    S().running.clear();
    for (auto& r : list) Finish(*r);
}

bool Coroutine::IsRunning() const { return state_ && !state_->done; }

}  // namespace engine
