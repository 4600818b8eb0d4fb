/*
 * Builds the ready-made tweens. Each factory checks its input, fills a tweener with a way to read
 * and write the value plus an end value or a shape function, and passes it to Register, which sets
 * duration and owner and adds it to the TweenManager. Sequences and delayed calls go to the
 * manager directly, because their duration grows from their contents and Register would overwrite
 * it. Transform factories use the target as owner; the others take the owner from the caller.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/OffsetTweener.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TransformAccess.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// True for a null or dead target, after logging which factory was called; the caller then returns
// an empty handle and nothing is registered.
bool Missing(const Transform* target, const char* kind) {
    if (target && target->IsAlive()) return false;
    Log::Warning(std::string("Tween: ") + kind + " without a target");
    return true;
}

// Replaces each end angle by the equivalent one nearest to the start: from 350 to 10 the end
// becomes 370, a turn of 20 degrees rather than -340. The result may therefore lie outside 0..360.
Vector3 ShortestEuler(Vector3 start, Vector3 end) {
    return {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
            start.z + Mathf::DeltaAngle(start.z, end.z)};
}

float ShortestAngle(float start, float end) { return start + Mathf::DeltaAngle(start, end); }

template <class T>
std::shared_ptr<detail::ValueTweener<T>> MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end) {
    auto tween = std::make_shared<detail::ValueTweener<T>>();
    tween->access.getter = std::move(getter);
    tween->access.setter = std::move(setter);
    tween->endValue = end;
    return tween;
}

using detail::TransformProperty;

std::shared_ptr<detail::ValueTweener<Vector3, detail::TransformAccess>> MakeTransform(Transform* t, TransformProperty p,
                                                                                     Vector3 end) {
    auto tween = std::make_shared<detail::ValueTweener<Vector3, detail::TransformAccess>>();
    tween->access = {t, p};
    tween->endValue = end;
    return tween;
}

// The axis index is 0 for x, 1 for y and 2 for z, as TransformAxisAccess reads it.
std::shared_ptr<detail::ValueTweener<float, detail::TransformAxisAccess>> MakeAxis(Transform* t, TransformProperty p,
                                                                                  uint8_t axis, float end) {
    auto tween = std::make_shared<detail::ValueTweener<float, detail::TransformAxisAccess>>();
    tween->access = {{t, p}, axis};
    tween->endValue = end;
    return tween;
}

// The lambdas hold the bare Transform pointer, so the caller must register the tween with that
// same target as its owner. The ease is linear because the shape itself defines the motion over
// time.
std::shared_ptr<detail::OffsetTweener> MakeOffset(Transform* t, bool local, detail::OffsetTweener::Shape shape) {
    auto tween = std::make_shared<detail::OffsetTweener>();
    if (local) {
        tween->getter = [t] { return t->localPosition(); };
        tween->setter = [t](Vector3 v) { t->SetLocalPosition(v); };
    } else {
        tween->getter = [t] { return t->position(); };
        tween->setter = [t](Vector3 v) { t->SetPosition(v); };
    }
    tween->shape = std::move(shape);
    tween->SetEase(Ease::Linear);
    return tween;
}

}  // namespace

TweenHandle Tween::Register(const std::shared_ptr<detail::TweenCore>& tween, const Object* owner, float duration) {
    // NaN, infinite, zero and negative durations all become 0, so the core is given only finite,
    // non-negative lengths.
    tween->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    tween->SetOwner(owner);
    detail::TweenManager::Add(tween);
    return TweenHandle(tween);
}

TweenHandle Tween::Move(Transform* target, Vector3 endValue, float duration) {
    if (Missing(target, "Move")) return {};
    return Register(MakeTransform(target, TransformProperty::Position, endValue), target, duration);
}

TweenHandle Tween::MoveX(Transform* target, float endValue, float duration) {
    if (Missing(target, "MoveX")) return {};
    return Register(MakeAxis(target, TransformProperty::Position, 0, endValue), target, duration);
}

TweenHandle Tween::MoveY(Transform* target, float endValue, float duration) {
    if (Missing(target, "MoveY")) return {};
    return Register(MakeAxis(target, TransformProperty::Position, 1, endValue), target, duration);
}

TweenHandle Tween::LocalMove(Transform* target, Vector3 endValue, float duration) {
    if (Missing(target, "LocalMove")) return {};
    return Register(MakeTransform(target, TransformProperty::LocalPosition, endValue), target, duration);
}

TweenHandle Tween::LocalMoveX(Transform* target, float endValue, float duration) {
    if (Missing(target, "LocalMoveX")) return {};
    return Register(MakeAxis(target, TransformProperty::LocalPosition, 0, endValue), target, duration);
}

TweenHandle Tween::LocalMoveY(Transform* target, float endValue, float duration) {
    if (Missing(target, "LocalMoveY")) return {};
    return Register(MakeAxis(target, TransformProperty::LocalPosition, 1, endValue), target, duration);
}

TweenHandle Tween::Scale(Transform* target, Vector3 endValue, float duration) {
    if (Missing(target, "Scale")) return {};
    return Register(MakeTransform(target, TransformProperty::LocalScale, endValue), target, duration);
}

// Leaves the target check to the vector overload, so a missing target is logged once.
TweenHandle Tween::Scale(Transform* target, float uniformEndValue, float duration) {
    return Scale(target, Vector3{uniformEndValue, uniformEndValue, uniformEndValue}, duration);
}

TweenHandle Tween::ScaleX(Transform* target, float endValue, float duration) {
    if (Missing(target, "ScaleX")) return {};
    return Register(MakeAxis(target, TransformProperty::LocalScale, 0, endValue), target, duration);
}

TweenHandle Tween::ScaleY(Transform* target, float endValue, float duration) {
    if (Missing(target, "ScaleY")) return {};
    return Register(MakeAxis(target, TransformProperty::LocalScale, 1, endValue), target, duration);
}

TweenHandle Tween::Rotate(Transform* target, Vector3 endEuler, float duration, RotateMode mode) {
    if (Missing(target, "Rotate")) return {};
    auto tween = MakeTransform(target, TransformProperty::Euler, endEuler);
    // Stored as a function rather than applied here because the shortest way depends on the start
    // angles, which are passed in later. Without it the angles are interpolated as given, so an
    // end of 720 makes full turns.
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestEuler;
    return Register(tween, target, duration);
}

TweenHandle Tween::LocalRotate(Transform* target, Vector3 endEuler, float duration, RotateMode mode) {
    if (Missing(target, "LocalRotate")) return {};
    auto tween = MakeTransform(target, TransformProperty::LocalEuler, endEuler);
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestEuler;
    return Register(tween, target, duration);
}

TweenHandle Tween::RotateZ(Transform* target, float endAngle, float duration, RotateMode mode) {
    if (Missing(target, "RotateZ")) return {};
    auto tween = MakeAxis(target, TransformProperty::Euler, 2, endAngle);
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestAngle;
    return Register(tween, target, duration);
}

TweenHandle Tween::LocalRotateZ(Transform* target, float endAngle, float duration, RotateMode mode) {
    if (Missing(target, "LocalRotateZ")) return {};
    auto tween = MakeAxis(target, TransformProperty::LocalEuler, 2, endAngle);
    if (mode == RotateMode::Fast) tween->resolveEnd = ShortestAngle;
    return Register(tween, target, duration);
}

// The scale swings around its start along punch while the swing shrinks to nothing. Here vibrato
// counts half waves over the whole tween, and values below 1 count as 1.
TweenHandle Tween::PunchScale(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(target, "PunchScale")) return {};
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float back = Mathf::Clamp01(elasticity);
    auto tween = std::make_shared<detail::OffsetTweener>();
    tween->getter = [target] { return target->localScale(); };
    tween->setter = [target](Vector3 v) { target->SetLocalScale(v); };
    tween->SetEase(Ease::Linear);
    tween->shape = [punch, swings, back](Vector3 start, float t) {
        if (t >= 1.0f) return start;
        // With vibrato 4 and elasticity 0.5, t = 0.125 gives a wave of 1 and an offset of 0.875 *
        // punch; t = 0.375 gives -1, halved to -0.5, and an offset of -0.3125 * punch.
        float wave = std::sin(Mathf::PI * swings * t);
        // Only the swings against the punch direction are damped; elasticity 0 leaves outward
        // bumps alone.
        if (wave < 0) wave *= back;
        return start + punch * (wave * (1.0f - t));
    };
    return Register(tween, target, duration);
}

// Moves the target in world space through random points around its start, in straight legs of
// equal time. The points live in a shared vector because prepare fills it at startup and the shape
// reads it on later renders.
TweenHandle Tween::ShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
    if (Missing(target, "ShakePosition")) return {};
    auto points = std::make_shared<std::vector<Vector3>>();
    // Here vibrato is points per second: 10 over 0.5 seconds gives 5 points. The minimum of 2
    // keeps one random point besides the final return, and keeps the divisor count - 1 in the fade
    // from being 0.
    const int count = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    auto tween = MakeOffset(target, false, [points](Vector3 start, float t) {
        if (t >= 1.0f || points->empty()) return start;
        // The whole part picks the leg and the fraction the place on it: with 5 points, t = 0.5
        // gives 2.5, halfway from point 1 to point 2. The first leg leaves from a zero offset.
        float along = std::max(0.0f, t) * static_cast<float>(points->size());
        // Just below t = 1 the product can round up to the number of points, so the index is
        // capped; the fraction is then 1 and lands on the last point.
        size_t k = std::min(points->size() - 1, static_cast<size_t>(along));
        Vector3 from = k == 0 ? Vector3{} : (*points)[k - 1];
        return start + Vector3::LerpUnclamped(from, (*points)[k], along - static_cast<float>(k));
    });
    tween->prepare = [points, count, strength, spread, fadeOut](Vector3) {
        points->clear();
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < count - 1; ++i) {
            // With 5 points and strength 1 the fading sizes are 1, 0.75, 0.5 and 0.25 before the
            // closing zero point.
            float size = fadeOut ? strength * static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : strength;
            // Each point lies roughly opposite the previous one. A spread of 0 shakes back and
            // forth on one line, 180 allows any direction. Only x and y are moved.
            if (i > 0) angle = angle + 180.0f + Random::Range(-spread, spread);
            float rad = angle * Mathf::Deg2Rad;
            points->push_back(Vector3{std::cos(rad), std::sin(rad), 0} * size);
        }
        points->push_back(Vector3{});  // the last leg returns to the start
    };
    return Register(tween, target, duration);
}

// Travels in a straight line in local space with hops added on y. At least one hop is made,
// whatever numJumps says.
TweenHandle Tween::LocalJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration) {
    if (Missing(target, "LocalJump")) return {};
    const float hops = static_cast<float>(std::max(1, numJumps));
    auto tween = MakeOffset(target, true, [endValue, jumpPower, hops](Vector3 start, float t) {
        // Returned directly because the float sine at the end is not exactly 0 and would leave the
        // target slightly off.
        if (t >= 1.0f) return endValue;
        Vector3 p = detail::TweenLerp(start, endValue, t);
        // The absolute value turns every half wave into an upward arc: with 2 hops and power 3, y
        // is raised by 3 at t = 0.25 and by about 0 at t = 0.5.
        p.y += jumpPower * std::fabs(std::sin(Mathf::PI * hops * t));
        return p;
    });
    return Register(tween, target, duration);
}

TweenHandle Tween::ColorTo(const Object* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                           Color endValue, float duration) {
    return Register(MakeValue<Color>(std::move(getter), std::move(setter), endValue), owner, duration);
}

TweenHandle Tween::Fade(const Object* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                        float endAlpha, float duration) {
    // Checked before wrapping, since the lambdas below always make non-empty functions and would
    // hide a missing getter or setter. No warning is logged.
    if (!getter || !setter) return {};
    // A separate copy for alphaGetter, as the original getter is moved into alphaSetter.
    auto read = getter;
    auto alphaGetter = [read] { return read().a; };
    // Reads the colour afresh on each write and changes only alpha, so red, green and blue changed
    // elsewhere during the fade are kept.
    auto alphaSetter = [read = std::move(getter), write = std::move(setter)](float a) { write(read().WithAlpha(a)); };
    return Register(MakeValue<float>(alphaGetter, alphaSetter, endAlpha), owner, duration);
}

Sequence Tween::NewSequence(const Object* owner) {
    auto sequence = std::make_shared<detail::SequenceCore>();
    sequence->SetOwner(owner);
    detail::TweenManager::Add(sequence);
    return Sequence(sequence);
}

// A sequence with no entries, only an interval as long as the delay, whose completion runs the
// callback.
TweenHandle Tween::DelayedCall(const Object* owner, float delay, std::function<void()> callback, bool unscaled) {
    auto call = std::make_shared<detail::SequenceCore>();
    call->Callbacks().onComplete = std::move(callback);
    call->unscaled = unscaled;
    // NaN and infinite delays become 0 here, and AppendInterval raises negative ones to 0.
    call->AppendInterval(std::isfinite(delay) ? delay : 0);
    call->SetOwner(owner);
    detail::TweenManager::Add(call);
    return TweenHandle(call);
}

// These four pass straight through to the TweenManager, so they also cover sequences and delayed
// calls, which are added to it without Register.
int Tween::Kill(const Object* owner, bool complete) { return detail::TweenManager::Kill(owner, complete); }
int Tween::KillAll(bool spareKeptObjects) { return detail::TweenManager::KillAll(spareKeptObjects); }
bool Tween::IsTweening(const Object* owner) { return detail::TweenManager::IsTweening(owner); }
int Tween::ActiveCount() { return detail::TweenManager::ActiveCount(); }

}  // namespace engine
