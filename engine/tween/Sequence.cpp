/*
 * Forwards the building calls to the shared SequenceCore, working out where each item goes from
 * the timeline's current end or last tween start. Calls on an empty or inactive handle do nothing
 * but still return the sequence, so chains keep working.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenHandle(core) {}

// The constructor accepts only a SequenceCore, so the downcast needs no runtime check.
std::shared_ptr<detail::SequenceCore> Sequence::sequence() const {
    auto c = core();
    return c && c->IsActive() ? std::static_pointer_cast<detail::SequenceCore>(c) : nullptr;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto s = sequence()) s->Insert(s->End(), tween.core());
    return *this;
}

// Intervals and callbacks do not move LastStart: after a tween at 3 and an interval, a joined
// tween still starts at 3.
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto s = sequence()) s->Insert(s->LastStart(), tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle& tween) {
    if (auto s = sequence()) s->Insert(atPosition, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = sequence()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = sequence()) s->InsertCallback(s->End(), std::move(callback));
    return *this;
}

}  // namespace engine
