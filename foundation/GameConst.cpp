/*
 * Turns local date-times into whole day, minute and second numbers by integer division of their
 * millisecond distance from one fixed epoch.
 */
#include "foundation/GameConst.h"

namespace {
// The arithmetic must stay 64-bit: a millisecond difference passes the 32-bit range after about 25
// days.
constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr int64_t MS_PER_DAY = 24 * 60 * MS_PER_MINUTE;

// Local values hold wall-clock milliseconds, so their difference is a civil-time difference.
int64_t WallMsSinceEpoch(const engine::DateTime& local) { return local.ms - GameConst::ORIGINAL_TIME().ms; }
}  // namespace

engine::DateTime GameConst::ORIGINAL_TIME() { return engine::DateTime::FromParts(2023, 3, 1); }

// For example, 2023-03-02 13:00 is 37 hours after the epoch, which divides down to day 1.
int GameConst::DayNumber(const engine::DateTime& local) {
    return static_cast<int>(WallMsSinceEpoch(local) / MS_PER_DAY);
}

int GameConst::MinuteNumber(const engine::DateTime& local) {
    return static_cast<int>(WallMsSinceEpoch(local) / MS_PER_MINUTE);
}

int64_t GameConst::SecondNumber(const engine::DateTime& local) { return WallMsSinceEpoch(local) / MS_PER_SECOND; }

int GameConst::Today() { return DayNumber(engine::Clock::Device().Now()); }

int GameConst::MinuteNow() { return MinuteNumber(engine::Clock::Device().Now()); }

int GameConst::DaysSince1970(const engine::DateTime& local) { return static_cast<int>(local.ms / MS_PER_DAY); }
