/*
 * Turns linear progress into eased progress. CurveAt holds the raw formulas, and the public
 * functions guard them so that progress at or below 0, or NaN, gives exactly 0 and progress from 1
 * up gives exactly 1. The guards matter because some formulas miss their ends: InExpo yields
 * 2^-10, about 0.001, at t = 0. Evaluate chooses the formula on each call, while CurveOf hands out
 * a function pointer from CURVES, a table built at compile time with one Clamped instance per
 * ease.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float PI = Mathf::PI;
// Sets how far the Back curves overshoot: with this value InBack dips to about -0.1 near t = 0.42,
// so eased progress can leave the 0..1 range.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT = 2.0f * PI / 4.5f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float CurveAt(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine: return std::sin(t * PI / 2.0f);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        // The first half is the In curve at double speed and half height, the second its mirror: t
        // = 0.25 gives 4 * 0.015625 = 0.0625, which is 0.5 cubed, halved.
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack: return (BACK + 1.0f) * t * t * t - BACK * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((BACK_IN_OUT + 1.0f) * 2.0f * t - BACK_IN_OUT)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((BACK_IN_OUT + 1.0f) * (t * 2.0f - 2.0f) + BACK_IN_OUT) + 2.0f) / 2.0f;
        case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT)) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

template <Ease E>
float Clamped(float t) {
    // Written as a negated comparison so that NaN, which fails every comparison, also returns 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return CurveAt(E, t);
}

template <size_t... I>
constexpr auto MakeCurves(std::index_sequence<I...>) {
    return std::array<Easing::Curve, sizeof...(I)>{&Clamped<static_cast<Ease>(I)>...};
}
// The size comes from InOutBounce being the last enumerator; an ease added after it gets no entry
// until this bound moves, and CurveOf would return the linear curve for it.
constexpr auto CURVES = MakeCurves(std::make_index_sequence<static_cast<size_t>(Ease::InOutBounce) + 1>());

}  // namespace

Easing::Curve Easing::CurveOf(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < CURVES.size() ? CURVES[index] : &Clamped<Ease::Linear>;  // an unknown ease is linear, as in Evaluate
}

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN lands on the start too
    if (t >= 1.0f) return 1.0f;
    return CurveAt(ease, t);
}

// The custom curve is not asked at the two ends, so its own values there have no effect. In
// between its result passes through unclamped, and an empty function means linear.
float Easing::Evaluate(const EaseFunction& curve, float t) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return curve ? curve(t) : t;
}

}  // namespace engine
