#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

// A timeline of tweens and callbacks. Nested tweens take their start values when the playhead first
// reaches them; callbacks fire when the playhead passes them going forward.
class SequenceCore : public TweenCore {
public:
    SequenceCore() { SetEase(Ease::Linear); }

    // Places a tween at a time; false when the tween cannot be nested.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendInterval(double seconds);
    double End() const { return duration; }
    double LastStart() const { return lastStart_; }

    void Release() override;

protected:
    void Render(double prev, double pos) override;
    void RenderStart() override;

private:
    struct Entry {
        double start = 0;
        double length = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        bool reached = false;
        double local = 0;
    };
    void Grow(double end);
    double SequenceTime(long long cycle, double local) const;
    void Sweep(double from, double to);
    void RewindEntries();

    std::vector<Entry> entries_;
    double lastStart_ = 0;
};

}  // namespace engine::detail
