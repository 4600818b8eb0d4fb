#pragma once

// The running ad revenue against the thresholds of GameConfig::allThres: the mediation wrapper hands
// each paid impression's revenue to UpdateThres when GameConfig::canThres is on. The total and the next
// threshold's index live in the save record (totalRevenue, currentThres).
class AdRevenueThresholds {
public:
    // Adds one impression's revenue (US dollars); a value that is not a finite number of 0 or more is
    // logged and ignored. Crossing the next threshold sends every threshold of the cycle so far.
    static void UpdateThres(double value);
    // Sends fb_thres for the thresholds 0 to currentThres, in order.
    static void LogFbThres();
};
