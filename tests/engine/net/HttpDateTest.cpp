/*
 * Runs a table of date headers through engine::ParseHttpDate and compares the returned flag and
 * the UTC milliseconds since 1970 with each row. The accepted rows come first; those without a
 * time must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/HttpDate.h"

namespace {

struct DateCase {
    const char* header;
    std::optional<int64_t> utcMs;  // none: refused
};

TEST(HttpDateTest, TheFixedFormOnly) {
    // The first row can be worked out from the second: 5 March is 64 days after 1 January 2024, so
    // 1704067200 s + 64 * 86400 s + 84600 s for 23:30 gives 1709681400 s.
    const DateCase cases[] = {
        {"Tue, 05 Mar 2024 23:30:00 GMT", 1709681400000LL},
        {"Mon, 01 Jan 2024 00:00:00 GMT", 1704067200000LL},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 31 Dec 1969 23:59:59 GMT", -1000},  // the day name is checked before 1970 too
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599000LL},
        {"Tue, 29 Feb 2000 12:00:00 GMT", 951825600000LL},
        {"Mon, 05 Mar 2024 23:30:00 GMT", std::nullopt},  // the day name must be the date's
        {"Tue, 5 Mar 2024 23:30:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 23:30:00 UTC", std::nullopt},
        {"Mon, 01 Jan 2024 02:00:00 +0200", std::nullopt},
        {"Mon, 01 Jan 2024 00:00:00 PST8", std::nullopt},
        {"01 Jan 2024 00:00:00 GMT", std::nullopt},
        {"Tue, 05 mar 2024 23:30:00 GMT", std::nullopt},
        {"Tue, 05 March 2024 23:30:00 GMT", std::nullopt},
        {"Tue, 05  Mar 2024 23:30:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 23:30:00 GMT ", std::nullopt},
        {"Tue, 05 Mar 2O24 23:30:00 GMT", std::nullopt},
        {"Fri, 31 Feb 2024 10:00:00 GMT", std::nullopt},
        {"Wed, 29 Feb 2023 00:00:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 24:00:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 23:60:00 GMT", std::nullopt},
        {"Tue, 05 Mar 2024 23:30:60 GMT", std::nullopt},
        {"Mon, 01 Jan 2024 00:00 GMT", std::nullopt},
        {"yesterday at noon", std::nullopt},
        {"", std::nullopt},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.header);
        // No row expects -7, so a value left alone can't be taken for a parsed one, not even for
        // the 0 of the 1970 row.
        int64_t ms = -7;
        EXPECT_EQ(engine::ParseHttpDate(c.header, ms), c.utcMs.has_value());
        // A refused text leaves the caller's value alone.
        EXPECT_EQ(ms, c.utcMs.value_or(-7));
    }
}

}  // namespace
