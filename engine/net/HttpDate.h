#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Parses an HTTP "date" header in its fixed form, "Tue, 05 Mar 2024 23:30:00 GMT", as UTC milliseconds
// since 1970. The day name must be the date's own; any other form (another zone, a one-digit day, a
// long month name) is refused. utcMs is written only on success.
bool ParseHttpDate(const std::string& text, int64_t& utcMs);

}  // namespace engine
