/*
 * Converts between calendar dates and millisecond counts, and supplies the current date-time and
 * monotonic seconds from replaceable sources. A DateTime stores a count in its own frame; its
 * getters derive the calendar fields through CivilFromDays, and FromParts goes the other way
 * through DaysFromCivil. Clock adds the UTC offset to reach local time, and ToUniversalTime takes
 * it off again. Passing null to SetDevice or Set restores the system source.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
constexpr int64_t MS_PER_DAY = 86400000LL;
// Rounds down where C++ division rounds toward zero: -1 ms must fall on day -1, not day 0, so that
// it reads 23:59:59 on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

// Howard Hinnant's civil-date algorithms.
int64_t DaysFromCivil(int y, int m, int d) {
    // Years start in March here, so the leap day comes last; 1970-01-01 counts as part of 1969.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before a month counted from March: April is 1, (153 + 2) / 5 =
    // 31; January is 10, which gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant puts 1970-01-01 at 0: 4 * 146097 + 135080 - 719468.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: for 1970-01-01 doe is 135080, and (135080 - 92 + 3
    // - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next calendar year.
    year = static_cast<int>(y + (month <= 2));
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, Kind kind) {
    DateTime d;
    d.kind = kind;
    d.ms = DaysFromCivil(year, month, day) * MS_PER_DAY + (hour * 3600LL + minute * 60LL + second) * 1000LL;
    return d;
}

int DateTime::Year() const { int y, m, d; CivilFromDays(FloorDiv(ms, MS_PER_DAY), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(FloorDiv(ms, MS_PER_DAY), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(FloorDiv(ms, MS_PER_DAY), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((ms - FloorDiv(ms, MS_PER_DAY) * MS_PER_DAY) / 3600000LL); }
int DateTime::Minute() const { return static_cast<int>((ms - FloorDiv(ms, 3600000LL) * 3600000LL) / 60000LL); }
int DateTime::Second() const { return static_cast<int>((ms - FloorDiv(ms, 60000LL) * 60000LL) / 1000LL); }
int DateTime::Millisecond() const { return static_cast<int>(ms - FloorDiv(ms, 1000LL) * 1000LL); }
int DateTime::DayOfWeek() const {
    int64_t days = FloorDiv(ms, MS_PER_DAY);
    // days % 7 can be as low as -6, so adding 11 keeps the sum positive; it also maps day 0 to 4.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}
int DateTime::DayOfYear() const {
    int64_t days = FloorDiv(ms, MS_PER_DAY);
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}
int DateTime::DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[(month - 1) % 12];
}
DateTime DateTime::Date() const {
    DateTime d = *this;
    d.ms = FloorDiv(ms, MS_PER_DAY) * MS_PER_DAY;
    return d;
}
DateTime DateTime::AddMonths(int months) const {
    int y = Year(), m = Month(), day = Day();
    // One running month count lets the year change fall out of the division: January 2024 minus 1
    // is 24287, which gives 2023 and month 12.
    int total = y * 12 + (m - 1) + months;
    int ny = FloorDiv(total, 12), nm = static_cast<int>(total - static_cast<int64_t>(ny) * 12) + 1;
    // 2024-01-31 plus one month becomes 2024-02-29.
    day = std::min(day, DaysInMonth(ny, nm));
    DateTime d = FromParts(ny, nm, day, 0, 0, 0, kind);
    // Puts back the time of day, milliseconds included, since FromParts was given midnight.
    d.ms += ms - Date().ms;
    d.utcOffsetSeconds = utcOffsetSeconds;
    return d;
}
DateTime DateTime::ToUniversalTime() const {
    if (kind == Kind::Utc) return *this;
    DateTime d;
    d.kind = Kind::Utc;
    d.ms = ms - utcOffsetSeconds * 1000LL;
    return d;
}
std::string DateTime::ToIsoString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    return buf;
}

DateTime Clock::ToLocal(int64_t utcMs) const {
    DateTime d;
    d.kind = DateTime::Kind::Local;
    // Looked up for this very instant, since the offset can change during the year.
    d.utcOffsetSeconds = UtcOffsetSecondsAt(utcMs);
    d.ms = utcMs + d.utcOffsetSeconds * 1000LL;
    return d;
}
DateTime Clock::Now() const { return ToLocal(UtcNowMs()); }
DateTime Clock::UtcNow() const {
    DateTime d;
    d.kind = DateTime::Kind::Utc;
    d.ms = UtcNowMs();
    return d;
}

namespace {
std::shared_ptr<Clock>& DeviceClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
std::shared_ptr<MonotonicSource>& Monotonic() {
    static std::shared_ptr<MonotonicSource> source = std::make_shared<SteadyMonotonic>();
    return source;
}
}  // namespace

Clock& Clock::Device() { return *DeviceClock(); }
void Clock::SetDevice(std::shared_ptr<Clock> clock) { DeviceClock() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

int64_t SystemClock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::UtcOffsetSecondsAt(int64_t utcMs) const {
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

void FakeClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    int64_t localMs = DateTime::FromParts(year, month, day, hour, minute, second).ms;
    // At an offset of 3600, local 10:00 is stored as 09:00 UTC.
    utcMs_ = localMs - offset_ * 1000LL;
}

MonotonicSource& MonotonicSource::Current() { return *Monotonic(); }
void MonotonicSource::Set(std::shared_ptr<MonotonicSource> source) {
    Monotonic() = source ? std::move(source) : std::make_shared<SteadyMonotonic>();
}

// Seconds() counts from construction, so a newly installed source starts near zero.
SteadyMonotonic::SteadyMonotonic()
    : startNs_(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count()) {}

double SteadyMonotonic::Seconds() const {
    int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<double>(now - startNs_) / 1e9;
}

}  // namespace engine
