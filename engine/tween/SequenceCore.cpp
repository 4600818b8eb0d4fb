/*
 * Plays a timeline by moving a playhead over a list of entries, each a nested tween or a callback.
 * Building calls append entries and grow the duration until the sequence starts. Render splits a
 * step into stretches within single cycles, and Sweep brings the entries to the end of each
 * stretch, using their reached and local fields to know what has already been played. Rewinding
 * clears those fields so the next cycle can play again.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// Past this many whole cycles in one step, the oldest are skipped rather than replayed.
constexpr long long MAX_CYCLES_PER_STEP = 64;
}  // namespace

void SequenceCore::Grow(double end) {
    if (end > duration) duration = static_cast<float>(end);
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this || tween->nested || tween->status != TweenStatus::Active || tween->started) {
        Log::Warning("Tween: only a fresh tween can join a sequence");
        return false;
    }
    if (started) {
        Log::Warning("Tween: a sequence cannot change once it plays");
        return false;
    }
    // An endless tween has no finite length to place, so this must come before NestedLength is
    // asked.
    if (tween->loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    tween->nested = true;
    Entry e;
    e.start = at;
    // The length is measured once, here; the entry keeps it even if the tween is changed later.
    e.length = tween->NestedLength();
    e.tween = tween;
    entries_.push_back(std::move(e));
    lastStart_ = at;
    Grow(at + entries_.back().length);
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (started) {
        Log::Warning("Tween: a sequence cannot change once it plays");
        return;
    }
    Entry e;
    e.start = std::max(0.0, at);
    e.callback = std::move(callback);
    entries_.push_back(std::move(e));
    Grow(entries_.back().start);
}

void SequenceCore::AppendInterval(double seconds) {
    if (started) {
        Log::Warning("Tween: a sequence cannot change once it plays");
        return;
    }
    Grow(duration + std::max(0.0, seconds));
}

// Odd Yoyo cycles run backwards: in a cycle of 2 seconds, local time 0.5 becomes sequence time
// 1.5.
double SequenceCore::SequenceTime(long long cycle, double local) const {
    return (loopType == LoopType::Yoyo && (cycle % 2) == 1) ? CycleDuration() - local : local;
}

// Only the direction comes from `from`; what to play is decided by `to` and each entry's stored
// state. Going forward, entries are handled in the order they were added, not by start time.
void SequenceCore::Sweep(double from, double to) {
    if (to >= from) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (to < e.start) continue;
            double local = std::min(to - e.start, e.length);
            // Stops a finished tween from being set again and a callback from firing twice: a
            // callback has length 0, so its local time stays 0 once reached.
            if (e.reached && local == e.local) continue;
            e.reached = true;
            e.local = local;
            if (e.tween) {
                e.tween->NestedGoto(local);
            } else {
                Fire(e.callback);
            }
            // A nested tween or callback may have ended this sequence, and then nothing more may
            // play.
            if (status != TweenStatus::Active) return;
        }
        return;
    }
    // Undone in reverse order, so when two tweens drive the same property the one added first
    // writes last. Callbacks do not fire in this direction.
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (!e.reached) continue;
        double local = std::clamp(to - e.start, 0.0, e.length);
        // The second test covers entries that start at 0, since the playhead cannot go below them.
        // Clearing reached lets callbacks fire again on the next forward pass.
        bool leaves = to < e.start || to <= 0.0;
        if (e.tween && local != e.local) e.tween->NestedGoto(local);
        e.local = local;
        if (leaves) e.reached = false;
        if (status != TweenStatus::Active) return;
    }
}

void SequenceCore::RewindEntries() {
    for (size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (!e.reached) continue;
        if (e.tween) e.tween->NestedRewind();
        e.reached = false;
        e.local = 0;
    }
}

void SequenceCore::RenderStart() { RewindEntries(); }

void SequenceCore::Render(double prev, double pos) {
    double d = CycleDuration();
    // With no length everything sits at time 0, and one sweep plays whatever has not been reached
    // yet.
    if (d <= 0) {
        Sweep(0, 0);
        return;
    }
    long long pc = 0, nc = 0;
    double pl = 0, nl = 0;
    Locate(prev, pc, pl);
    Locate(pos, nc, nl);
    if (nc == pc) {
        Sweep(SequenceTime(pc, pl), SequenceTime(pc, nl));
        return;
    }
    // Finish the old cycle before entering new ones. With cycles of 2 seconds, going from 1.5 in
    // cycle 0 to 0.5 in cycle 2 sweeps 1.5 to 2, then 0 to 2, then 0 to 0.5, rewinding before each
    // new cycle unless the loop is Yoyo.
    Sweep(SequenceTime(pc, pl), SequenceTime(pc, d));
    long long first = std::max(pc + 1, nc - MAX_CYCLES_PER_STEP);
    for (long long c = first; c <= nc && status == TweenStatus::Active; ++c) {
        // A Yoyo cycle begins where the previous one ended, so its entries must keep their state.
        if (loopType != LoopType::Yoyo) RewindEntries();
        Sweep(SequenceTime(c, 0), SequenceTime(c, c == nc ? nl : d));
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (auto& e : entries_) {
        if (e.tween) e.tween->Release();
        e.callback = nullptr;
    }
    entries_.clear();
}

}  // namespace engine::detail
