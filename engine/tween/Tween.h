#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTweener.h"

namespace engine {

class Object;
class Transform;

// Makes and controls tweens. Every tween has an owner (its target, or the object it was made for):
// it stops without touching anything once its owner is destroyed, and Kill(owner) ends it.
// A tween starts on the next tween phase of the frame loop and takes its start value then.
class Tween {
public:
    // Transforms (world or local space).
    static TweenHandle Move(Transform* target, Vector3 endValue, float duration);
    static TweenHandle MoveX(Transform* target, float endValue, float duration);
    static TweenHandle MoveY(Transform* target, float endValue, float duration);
    static TweenHandle LocalMove(Transform* target, Vector3 endValue, float duration);
    static TweenHandle LocalMoveX(Transform* target, float endValue, float duration);
    static TweenHandle LocalMoveY(Transform* target, float endValue, float duration);
    static TweenHandle Scale(Transform* target, Vector3 endValue, float duration);
    static TweenHandle Scale(Transform* target, float uniformEndValue, float duration);
    static TweenHandle ScaleX(Transform* target, float endValue, float duration);
    static TweenHandle ScaleY(Transform* target, float endValue, float duration);
    static TweenHandle Rotate(Transform* target, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* target, Vector3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // About the depth axis, in degrees.
    static TweenHandle RotateZ(Transform* target, float endAngle, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotateZ(Transform* target, float endAngle, float duration,
                                    RotateMode mode = RotateMode::Fast);

    // Scale springs towards start + punch and back, vibrato oscillations, ending at the start scale.
    // elasticity 0..1: how far it swings past the start on the way back.
    static TweenHandle PunchScale(Transform* target, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    // Random world-position shake in the xy plane; randomness in degrees (0..180) between shakes.
    // Ends at the start position.
    static TweenHandle ShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    // Local move with numJumps hops of height jumpPower (world y up).
    static TweenHandle LocalJump(Transform* target, Vector3 endValue, float jumpPower, int numJumps, float duration);

    // Colour and alpha through accessors, so renderers and UI hook their own components.
    static TweenHandle ColorTo(const Object* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                               Color endValue, float duration);
    // Only the alpha changes; the colour is read again at every step.
    static TweenHandle Fade(const Object* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                            float endAlpha, float duration);

    // Any value (float, int, Vector2, Vector3, Color) read by getter and written by setter.
    template <class Getter, class Setter>
    static TweenHandle To(const Object* owner, Getter getter, Setter setter,
                          std::decay_t<std::invoke_result_t<Getter>> endValue, float duration);
    // A value from one end to the other, handed to onValue at every step.
    template <class T>
    static TweenHandle Value(const Object* owner, T from, T to, float duration,
                             std::type_identity_t<std::function<void(T)>> onValue);

    static Sequence NewSequence(const Object* owner);
    // Calls back after delay seconds; real time by default, as UI and sound timing want.
    static TweenHandle DelayedCall(const Object* owner, float delay, std::function<void()> callback,
                                   bool unscaled = true);

    // Ends the running tweens, sequences and delayed calls of an owner; complete = true jumps them to their
    // end and fires OnComplete. Returns how many.
    static int Kill(const Object* owner, bool complete = false);
    // Ends every tween; spareKeptObjects keeps those whose owner lives in the DontDestroyOnLoad scene.
    static int KillAll(bool spareKeptObjects = false);
    static bool IsTweening(const Object* owner);
    static int ActiveCount();

private:
    static TweenHandle Register(const std::shared_ptr<detail::TweenCore>& tween, const Object* owner,
                                float duration);
};

template <class Getter, class Setter>
TweenHandle Tween::To(const Object* owner, Getter getter, Setter setter,
                      std::decay_t<std::invoke_result_t<Getter>> endValue, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter>>;
    auto tween = std::make_shared<detail::ValueTweener<T>>();
    tween->access.getter = std::move(getter);
    tween->access.setter = std::move(setter);
    tween->endValue = endValue;
    return Register(tween, owner, duration);
}

template <class T>
TweenHandle Tween::Value(const Object* owner, T from, T to, float duration,
                         std::type_identity_t<std::function<void(T)>> onValue) {
    auto tween = std::make_shared<detail::ValueTweener<T>>();
    tween->access.getter = [from] { return from; };
    tween->access.setter = std::move(onValue);
    tween->endValue = to;
    return Register(tween, owner, duration);
}

}  // namespace engine
