/*
 * Reads the fixed 29-character date by checking text at set offsets, with no trimming or skipping.
 * Names, separators and digits are checked first, then the ranges, then the weekday against the
 * computed day number. The result is assigned after the last check.
 */
#include "engine/net/HttpDate.h"

#include "engine/core/Clock.h"

namespace engine {

bool ParseHttpDate(const std::string& text, int64_t& utcMs) {
    // Exactly "ddd, dd MMM yyyy HH:mm:ss GMT" with the English day and month names as written here.
    static const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Later reads use fixed offsets up to 28, so the length must be settled first.
    if (text.size() != 29) return false;
    auto digits = [&](size_t at, size_t count, int& out) {
        out = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int weekday = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (text.compare(0, 3, DAYS[i]) == 0) weekday = i;
    for (int i = 0; i < 12; ++i)
        if (text.compare(8, 3, MONTHS[i]) == 0) month = i + 1;
    if (weekday < 0 || month < 0) return false;
    if (text.compare(3, 2, ", ") != 0 || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':' || text.compare(25, 4, " GMT") != 0)
        return false;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!digits(5, 2, day) || !digits(12, 4, year) || !digits(17, 2, hour) || !digits(20, 2, minute) ||
        !digits(23, 2, second))
        return false;
    // The month is already 1 to 12 here, from the name lookup. A leap second written as 60 is
    // refused.
    if (year < 1 || day < 1 || day > DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return false;
    // Day 0 gives (0 + 11) % 7 = 4, "Thu" in DAYS. Before 1970 days % 7 can be as low as -6;
    // adding 11 keeps the sum positive, so day -1 gives 3, "Wed".
    const int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday; the named day must be the date's own.
    if (((days % 7) + 11) % 7 != weekday) return false;
    utcMs = ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
    return true;
}

}  // namespace engine
