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

// A running routine with copies of what every phase looks at (its host and its wait), so a phase
// visits the routine itself only when it is due. The copy of the wait is refreshed after each resume,
// the only place a routine changes what it waits for.
struct Slot {
    std::shared_ptr<RoutineState> state;
    const LifeToken* hostToken = nullptr;
    const GameObject* hostObject = nullptr;
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    double until = 0;
    long long mark = 0;  // NextFrame: frame, FixedStep: fixed step counter
    // Object::GoneCount() when the host was last found alive and active; while the count stays,
    // the host needs no look.
    unsigned long long hostSeen = 0;
};

struct SchedulerState {
    std::vector<Slot> running;
    long long fixedSteps = 0;
    bool anyFinished = false;  // the list holds finished routines to drop
    // Set when a routine starts waiting for the end of the frame or a fixed step, so the
    // phases nobody waits for are skipped.
    bool anyEndOfFrame = false;
    bool anyFixedStep = false;
};
SchedulerState& S() {
    static SchedulerState s;
    return s;
}

bool HostGone(const RoutineState& r) {
    return !r.hostToken || !r.hostToken->alive || !r.host->gameObject()->activeInHierarchy();
}

bool HostGone(Slot& s) {
    if (s.hostSeen == Object::GoneCount()) return false;
    if (!s.hostToken || !s.hostToken->alive || !s.hostObject->activeInHierarchy()) return true;
    s.hostSeen = Object::GoneCount();
    return false;
}

void Finish(RoutineState& r) {
    r.done = true;
    S().anyFinished = true;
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

void CopyWait(Slot& s) {
    if (s.state->done || !s.state->handle) return;
    const RoutineWait& w = s.state->handle.promise().wait;
    s.kind = w.kind;
    if (w.kind == RoutineWait::Kind::EndOfFrame) S().anyEndOfFrame = true;
    if (w.kind == RoutineWait::Kind::FixedStep) S().anyFixedStep = true;
    s.until = w.until;
    s.mark = w.kind == RoutineWait::Kind::FixedStep ? w.fixedStep : w.frame;
}

// Waits that only compare clocks are decided from the slot; the others look at the routine.
bool ClockWait(RoutineWait::Kind kind) {
    return kind != RoutineWait::Kind::Until && kind != RoutineWait::Kind::While && kind != RoutineWait::Kind::Child;
}

bool Due(const Slot& s, RoutineWait::Kind phase) {
    if (phase == RoutineWait::Kind::EndOfFrame) return s.kind == RoutineWait::Kind::EndOfFrame;
    if (phase == RoutineWait::Kind::FixedStep) return s.kind == RoutineWait::Kind::FixedStep && S().fixedSteps > s.mark;
    switch (s.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::NextFrame: return Time::frameCount > s.mark;
        case RoutineWait::Kind::ScaledSeconds: return Time::time >= s.until;
        case RoutineWait::Kind::RealSeconds: return Time::realtimeSinceStartup >= s.until;
        default: break;
    }
    auto& w = s.state->handle.promise().wait;
    switch (s.kind) {
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
        case RoutineWait::Kind::While: return !w.predicate || !w.predicate();
        case RoutineWait::Kind::Child: return !w.child || w.child->done;
        default: return false;
    }
}

void ResumePhase(RoutineWait::Kind phase) {
    auto& list = S().running;
    size_t count = list.size();  // routines started during this pass wait for the next one
    const bool afterUpdate = phase == RoutineWait::Kind::None;
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Slot& slot = list[i];
        // Most routines wait for a time not reached yet, on a host known to be there: what the checks
        // below would find, without them.
        if (afterUpdate && slot.kind == RoutineWait::Kind::ScaledSeconds && Time::time < slot.until &&
            slot.hostSeen == Object::GoneCount())
            continue;
        // A finished routine is skipped before anything with side effects (predicates) runs.
        if (!ClockWait(slot.kind) && slot.state->done) continue;
        if (HostGone(slot)) {
            Finish(*slot.state);
            continue;
        }
        if (!Due(slot, phase)) continue;
        RoutineState* r = slot.state.get();
        if (r->done) continue;
        std::shared_ptr<RoutineState> keep = slot.state;  // the routine may reset the scheduler
        r->handle.promise().wait = RoutineWait{};
        Advance(*r);
        if (i < list.size() && list[i].state.get() == r) CopyWait(list[i]);  // the list may have grown
    }
    if (!S().anyFinished) return;
    S().anyFinished = false;
    std::erase_if(list, [](const Slot& s) { return s.state->done; });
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
        if (r.state->handle == parent) host = r.state->host;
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

detail::WaitAwaiter detail::MakeUntil(std::function<bool()> predicate, bool until) {
    RoutineWait w;
    w.kind = until ? RoutineWait::Kind::Until : RoutineWait::Kind::While;
    w.predicate = std::move(predicate);
    bool ready = !w.predicate || w.predicate() == until;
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
    Slot slot;
    slot.state = state;
    slot.hostToken = state->hostToken.get();
    slot.hostObject = host->gameObject();
    slot.hostSeen = Object::GoneCount();
    auto& list = S().running;
    list.push_back(std::move(slot));
    size_t index = list.size() - 1;
    Advance(*state);  // runs synchronously up to its first wait
    if (index < list.size() && list[index].state == state) CopyWait(list[index]);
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
        if (r.state->host == host) Stop(r.state);
}

void RoutineScheduler::ResumeAfterUpdate() { ResumePhase(RoutineWait::Kind::None); }
void RoutineScheduler::ResumeEndOfFrame() {
    if (!S().anyEndOfFrame) return;
    S().anyEndOfFrame = false;
    ResumePhase(RoutineWait::Kind::EndOfFrame);
}
void RoutineScheduler::ResumeAfterFixedStep() {
    ++S().fixedSteps;
    if (!S().anyFixedStep) return;
    S().anyFixedStep = false;
    ResumePhase(RoutineWait::Kind::FixedStep);
}

size_t RoutineScheduler::RunningCount() {
    return static_cast<size_t>(std::count_if(S().running.begin(), S().running.end(),
                                             [](auto& r) { return !r.state->done; }));
}

void RoutineScheduler::Reset() {
    auto list = std::move(S().running);
    S().running.clear();
    for (auto& r : list) Finish(*r.state);
}

bool Coroutine::IsRunning() const { return state_ && !state_->done; }

}  // namespace engine
