#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A calendar date-time in one frame (local wall clock or UTC), millisecond resolution.
struct DateTime {
    enum class Kind { Local, Utc };
    int64_t ms = 0;  // milliseconds since 1970-01-01 00:00 of this frame
    Kind kind = Kind::Local;
    int utcOffsetSeconds = 0;  // for Local values: offset in force at that instant

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              Kind kind = Kind::Local);
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 Sunday
    int DayOfYear() const;
    static int DaysInMonth(int year, int month);
    DateTime Date() const;  // midnight of the same day
    DateTime AddMilliseconds(int64_t v) const { DateTime d = *this; d.ms += v; return d; }
    DateTime AddSeconds(double v) const { return AddMilliseconds(static_cast<int64_t>(v * 1000.0)); }
    DateTime AddMinutes(double v) const { return AddSeconds(v * 60.0); }
    DateTime AddHours(double v) const { return AddSeconds(v * 3600.0); }
    DateTime AddDays(double v) const { return AddSeconds(v * 86400.0); }
    DateTime AddMonths(int months) const;
    // Difference in seconds (this - other), by wall-clock values.
    double SecondsSince(const DateTime& other) const { return static_cast<double>(ms - other.ms) / 1000.0; }
    double TotalDaysSince(const DateTime& other) const { return SecondsSince(other) / 86400.0; }
    // The same instant in UTC (local values subtract their offset).
    DateTime ToUniversalTime() const;
    int64_t ToUnixSeconds() const { return ToUniversalTime().ms / 1000; }
    std::string ToIsoString() const;  // "yyyy-MM-ddTHH:mm:ss"
    bool operator==(const DateTime& o) const { return ms == o.ms; }
    auto operator<=>(const DateTime& o) const { return ms <=> o.ms; }
};

int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);

// The device's date-time source; tests inject a fake.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UtcNowMs() const = 0;
    // Local offset from UTC in seconds at the given instant.
    virtual int UtcOffsetSecondsAt(int64_t utcMs) const = 0;

    DateTime Now() const;
    DateTime UtcNow() const;
    // Converts a UTC instant to the local wall clock.
    DateTime ToLocal(int64_t utcMs) const;

    static Clock& Device();
    static void SetDevice(std::shared_ptr<Clock> clock);
};

// Uses the system clock and the process's time zone (localtime_r).
class SystemClock : public Clock {
public:
    int64_t UtcNowMs() const override;
    int UtcOffsetSecondsAt(int64_t utcMs) const override;
};

// Scriptable device clock: a fixed UTC instant, an offset, and an optional offset change (daylight saving).
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t utcMs = 1767225600000LL, int offsetSeconds = 0) : utcMs_(utcMs), offset_(offsetSeconds) {}
    int64_t UtcNowMs() const override { return utcMs_; }
    int UtcOffsetSecondsAt(int64_t utcMs) const override {
        return (hasChange_ && utcMs >= changeAtUtcMs_) ? changedOffset_ : offset_;
    }
    void SetUtcMs(int64_t v) { utcMs_ = v; }
    void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void AdvanceSeconds(double s) { utcMs_ += static_cast<int64_t>(s * 1000.0); }
    void SetOffsetSeconds(int v) { offset_ = v; }
    void ScheduleOffsetChange(int64_t atUtcMs, int newOffsetSeconds) {
        hasChange_ = true;
        changeAtUtcMs_ = atUtcMs;
        changedOffset_ = newOffsetSeconds;
    }

private:
    int64_t utcMs_;
    int offset_;
    bool hasChange_ = false;
    int64_t changeAtUtcMs_ = 0;
    int changedOffset_ = 0;
};

// Monotonic seconds for real time (realtimeSinceStartup, real-time waits).
class MonotonicSource {
public:
    virtual ~MonotonicSource() = default;
    virtual double Seconds() const = 0;
    static MonotonicSource& Current();
    static void Set(std::shared_ptr<MonotonicSource> source);
};

class SteadyMonotonic : public MonotonicSource {
public:
    SteadyMonotonic();
    double Seconds() const override;

private:
    int64_t startNs_;
};

class FakeMonotonic : public MonotonicSource {
public:
    double Seconds() const override { return seconds_; }
    void Advance(double s) { seconds_ += s; }

private:
    double seconds_ = 0;
};

}  // namespace engine
