#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}

// Refers to a tween, a sequence or a delayed call. Setters chain; once the tween has finished or
// been killed the handle is inert and every call on it is safe.
// Inside a sequence a tween is driven by the sequence: Kill, Complete, Pause and Play do nothing on it.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}

    // Default: Ease::OutQuad (sequences ignore the ease).
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(EaseFunction curve);
    // Seconds before the first cycle; only before the tween starts.
    TweenHandle& SetDelay(float seconds);
    // loops: 1 plays once, -1 loops forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, unaffected by Time::timeScale.
    TweenHandle& SetUpdate(bool unscaled);
    // The end value is an offset from the value at start.
    TweenHandle& SetRelative(bool relative = true);
    // Plays from the end value to the current one; sets the end value at once. Call SetRelative first.
    TweenHandle& From();
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    // Once, when the last cycle ends or on Complete().
    TweenHandle& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    bool IsPlaying() const;
    // complete = true: Complete() instead.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // One cycle, in seconds.
    float Duration() const;
    explicit operator bool() const { return IsActive(); }

    std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

private:
    std::weak_ptr<detail::TweenCore> core_;
};

}  // namespace engine
