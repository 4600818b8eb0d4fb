#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
struct RoutineState;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;       // ScaledSeconds: Time::time, RealSeconds: realtimeSinceStartup
    long long frame = 0;    // NextFrame: frame in which the wait began
    long long fixedStep = 0;  // FixedStep: fixed step counter when the wait began
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
};

// A resumable routine: a C++20 coroutine that co_awaits the waits below. Start it with
// Component::StartCoroutine; it ends when finished, stopped, or when its host goes away.
// Write routines as member or free functions taking parameters by value: a capturing lambda
// coroutine dangles once the lambda object is gone.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { Handle h = handle_; handle_ = nullptr; return h; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // co_await of another routine: it starts at once on the same host and the caller resumes when it ends.
    struct ChildAwaiter {
        Routine* child;
        std::shared_ptr<RoutineState> state;
        bool await_ready();
        void await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{this, nullptr}; }

private:
    Handle handle_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const { return ready; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    // Left empty, so a second destruction of this temporary (see WaitUntil) finds nothing to free.
    void await_resume() { wait = RoutineWait{}; }
};
detail::WaitAwaiter MakeUntil(std::function<bool()> predicate, bool until);

// g++ 12 destroys temporaries of a co_await expression twice, so a predicate written in one must own
// nothing: capture pointers, references and plain values (this, &flag), never shared or heap state.
template <class Predicate>
constexpr void CheckPredicate() {
    static_assert(std::is_trivially_destructible_v<Predicate>,
                  "a wait predicate must be trivially destructible: capture this, references or plain values");
}
}  // namespace detail

// Awaitables (each used as `co_await WaitForSeconds(1);`).
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitForEndOfFrame();
detail::WaitAwaiter WaitForFixedUpdate();
template <class Predicate>
detail::WaitAwaiter WaitUntil(Predicate predicate) {
    detail::CheckPredicate<Predicate>();
    return detail::MakeUntil(std::function<bool()>(predicate), true);
}
template <class Predicate>
detail::WaitAwaiter WaitWhile(Predicate predicate) {
    detail::CheckPredicate<Predicate>();
    return detail::MakeUntil(std::function<bool()>(predicate), false);
}

// The engine's list of running routines; resumed in the frame phases.
class RoutineScheduler {
public:
    static std::shared_ptr<RoutineState> Start(Component* host, Routine routine);
    static void Stop(const std::shared_ptr<RoutineState>& state);
    static void StopHost(const Component* host);
    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    static void ResumeAfterFixedStep();
    static size_t RunningCount();
    static void Reset();
};

}  // namespace engine
