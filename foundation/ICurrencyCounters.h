#pragma once

// The currency counters of the screen now shown, where reward tokens land: the home screen's or the
// game screen's counters and shop, or the challenge screen's shop. Each screen plugs itself into
// Seam<ICurrencyCounters> while it lives.
class ICurrencyCounters {
public:
    virtual ~ICurrencyCounters() = default;
    // Counts the counters of one token kind (GameManager::FlyKind as int: 0 tickets, 1 silver tickets,
    // 2 golden screws) up to the saved balance.
    virtual void RefreshCounters(int kind) = 0;
};
