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

// Tweens a value read by a getter and written by a setter.
template <class T>
class ValueTweener : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    // Optional: the end to interpolate towards, from the start and the requested end (shortest angles).
    std::function<T(T, T)> resolveEnd;
    T endValue{};

    // Turns the tween into one that plays from endValue (or current + endValue when relative) to the current value.
    void MakeFrom() {
        if (started || !getter || !setter) return;
        T current = getter();
        startValue_ = relative ? TweenAdd(current, endValue) : endValue;
        endValue = current;
        relative = false;
        fromSet_ = true;
        target_ = endValue;
        exactEnd_ = endValue;
        setter(startValue_);
    }

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
        resolveEnd = nullptr;
    }

protected:
    void OnStartup() override {
        if (fromSet_) return;
        startValue_ = getter ? getter() : T{};
        exactEnd_ = relative ? TweenAdd(startValue_, endValue) : endValue;
        target_ = resolveEnd ? resolveEnd(startValue_, exactEnd_) : exactEnd_;
    }

    void Render(double, double pos) override {
        if (!setter) return;
        long long cycle = 0;
        float e = EasedProgress(pos, cycle);
        if (loopType == LoopType::Incremental && cycle > 0) {
            T from = TweenShift(startValue_, target_, cycle);
            T to = TweenShift(startValue_, target_, cycle + 1);
            setter(TweenLerp(from, to, e));
            return;
        }
        if (e == 1.0f) {
            setter(exactEnd_);
            return;
        }
        setter(TweenLerp(startValue_, target_, e));
    }

private:
    T startValue_{};
    T target_{};
    T exactEnd_{};
    bool fromSet_ = false;
};

}  // namespace engine::detail
