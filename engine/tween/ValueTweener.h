#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

// Interpolation of the value types tweens support; the ends are returned exactly.
inline float TweenLerp(float a, float b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return a + (b - a) * e;
}
inline int TweenLerp(int a, int b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return static_cast<int>(std::lround(a + static_cast<double>(b - a) * e));
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float e) { return {TweenLerp(a.x, b.x, e), TweenLerp(a.y, b.y, e)}; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float e) {
    return {TweenLerp(a.x, b.x, e), TweenLerp(a.y, b.y, e), TweenLerp(a.z, b.z, e)};
}
inline Color TweenLerp(Color a, Color b, float e) {
    return {TweenLerp(a.r, b.r, e), TweenLerp(a.g, b.g, e), TweenLerp(a.b, b.b, e), TweenLerp(a.a, b.a, e)};
}

inline float TweenAdd(float a, float b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline Vector2 TweenAdd(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 TweenAdd(Vector3 a, Vector3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return a + b; }

// start + (end - start) * cycles: where an incremental loop's cycle begins.
inline float TweenShift(float start, float end, long long cycles) { return start + (end - start) * static_cast<float>(cycles); }
inline int TweenShift(int start, int end, long long cycles) { return start + (end - start) * static_cast<int>(cycles); }
inline Vector2 TweenShift(Vector2 s, Vector2 e, long long c) { return {TweenShift(s.x, e.x, c), TweenShift(s.y, e.y, c)}; }
inline Vector3 TweenShift(Vector3 s, Vector3 e, long long c) {
    return {TweenShift(s.x, e.x, c), TweenShift(s.y, e.y, c), TweenShift(s.z, e.z, c)};
}
inline Color TweenShift(Color s, Color e, long long c) {
    return {TweenShift(s.r, e.r, c), TweenShift(s.g, e.g, c), TweenShift(s.b, e.b, c), TweenShift(s.a, e.a, c)};
}

// Reads and writes a tweened value through two functions.
template <class T>
struct FunctionAccess {
    std::function<T()> getter;
    std::function<void(T)> setter;

    bool CanWrite() const { return static_cast<bool>(setter); }
    bool CanRead() const { return static_cast<bool>(getter); }
    T Get() const { return getter ? getter() : T{}; }
    void Set(T v) const { setter(v); }
    void Release() {
        getter = nullptr;
        setter = nullptr;
    }
};

// Tweens a value reached through an Access (Get, Set, CanRead, CanWrite, Release). The frame's steps
// call its Render directly.
template <class T, class Access = FunctionAccess<T>>
class ValueTweener final : public TweenCore {
public:
    ValueTweener() { SetStepRun(&StepValues); }

    // Read every frame: next to the timeline fields.
    Access access;

private:
    T startValue_{};
    T target_{};
    T exactEnd_{};

public:
    // Optional: the end to interpolate towards, from the start and the requested end (shortest angles).
    std::function<T(T, T)> resolveEnd;
    T endValue{};

    // Plays from endValue (or current + endValue when relative) to the current value, which is set at once.
    bool MakeFrom() override {
        if (started || !access.CanRead() || !access.CanWrite()) return false;
        T current = access.Get();
        startValue_ = relative ? TweenAdd(current, endValue) : endValue;
        endValue = current;
        relative = false;
        fromSet_ = true;
        target_ = endValue;
        exactEnd_ = endValue;
        access.Set(startValue_);
        return true;
    }

    void Release() override {
        TweenCore::Release();
        access.Release();
        resolveEnd = nullptr;
    }

protected:
    void OnStartup() override {
        if (fromSet_) return;
        startValue_ = access.Get();
        exactEnd_ = relative ? TweenAdd(startValue_, endValue) : endValue;
        target_ = resolveEnd ? resolveEnd(startValue_, exactEnd_) : exactEnd_;
    }

    void Render(double, double pos) override {
        if (!access.CanWrite()) return;
        long long cycle = 0;
        float e = EasedProgress(pos, cycle);
        if (loopType == LoopType::Incremental && cycle > 0) {
            T from = TweenShift(startValue_, target_, cycle);
            T to = TweenShift(startValue_, target_, cycle + 1);
            access.Set(TweenLerp(from, to, e));
            return;
        }
        access.Set(e == 1.0f ? exactEnd_ : TweenLerp(startValue_, target_, e));
    }

private:
    static size_t StepValues(const TweenList& list, size_t at, size_t end, StepClock clock, bool& anyEnded) {
        return RunSteps(list, at, end, clock, anyEnded, &StepValues, [](TweenCore& core, float dt) {
            auto& t = static_cast<ValueTweener&>(core);
            t.StepWith(dt, [&t](double prev, double pos) { t.Render(prev, pos); });
        });
    }

    bool fromSet_ = false;
};

}  // namespace engine::detail
