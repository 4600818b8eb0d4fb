#pragma once

// Two sides of a benchmark measured by turns, a batch of calls each and the order swapped every
// round, so both see the same machine load; each side's figure is the median over all rounds.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

struct Interleaved {
    double ours = 0;      // median seconds per call
    double baseline = 0;
    int rounds = 0;
    double Ratio() const { return baseline > 0 ? ours / baseline : 0; }
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// `next` runs untimed before each batch of ours (a frame that moves on before it is drawn).
template <class Next, class Ours, class Baseline>
Interleaved InterleaveAfter(int rounds, int batch, Next&& next, Ours&& ours, Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    auto timeBatch = [batch](auto& side) {
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) side();
        return std::chrono::duration<double>(Clock::now() - start).count() / batch;
    };
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        next();
        if (r % 2 == 0) {
            a.push_back(timeBatch(ours));
            b.push_back(timeBatch(baseline));
        } else {
            b.push_back(timeBatch(baseline));
            a.push_back(timeBatch(ours));
        }
    }
    return {Median(a), Median(b), rounds};
}

template <class Ours, class Baseline>
Interleaved Interleave(int rounds, int batch, Ours&& ours, Baseline&& baseline) {
    return InterleaveAfter(rounds, batch, [] {}, ours, baseline);
}

}  // namespace bench
