#pragma once

#include <cstdint>

#include "engine/core/Clock.h"

// The epoch of every day and minute number the game stores.
class GameConst {
public:
    // 2023-03-01 00:00 on the local wall clock.
    static engine::DateTime ORIGINAL_TIME();

    // Whole days / minutes / seconds from ORIGINAL_TIME to a local date-time, truncated toward zero.
    // Counted on wall-clock dates and times, so a daylight-saving change never shifts them.
    static int DayNumber(const engine::DateTime& local);
    static int MinuteNumber(const engine::DateTime& local);
    static int64_t SecondNumber(const engine::DateTime& local);
    // The same for the device clock's now.
    static int Today();
    static int MinuteNow();
    // Whole days since 1970-01-01 on the wall clock (the VIP passes' day numbers).
    static int DaysSince1970(const engine::DateTime& local);
};
