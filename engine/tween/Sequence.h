#pragma once

#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {

namespace detail {
class SequenceCore;
}

// A timeline of tweens, intervals and callbacks, made with Tween::NewSequence. Build it before it
// starts playing (the frame after it was made); tweens added to it stop running on their own.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);

    // After everything added so far.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the last tween appended or inserted.
    Sequence& Join(const TweenHandle& tween);
    // At a time from the start of the sequence.
    Sequence& Insert(float atPosition, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    // The handle's setters, returning the sequence.
    Sequence& SetDelay(float seconds) { TweenHandle::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { TweenHandle::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaled) { TweenHandle::SetUpdate(unscaled); return *this; }
    Sequence& OnStart(std::function<void()> callback) { TweenHandle::OnStart(std::move(callback)); return *this; }
    Sequence& OnUpdate(std::function<void()> callback) { TweenHandle::OnUpdate(std::move(callback)); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { TweenHandle::OnComplete(std::move(callback)); return *this; }

private:
    std::shared_ptr<detail::SequenceCore> sequence() const;
};

}  // namespace engine
