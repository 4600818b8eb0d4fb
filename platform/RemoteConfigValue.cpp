/*
 * Converts a configuration value's text to a boolean, integer or double at each call, caching
 * nothing. Text that does not convert gives false or 0, and only IntegerValue reports the failure.
 */
#include "platform/RemoteConfigValue.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

std::string Lower(const std::string& text) {
    std::string out;
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be a number, so "1.5x" and " 1" fail. from_chars also accepts "inf" and
// "nan", which isfinite rejects.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    const std::string v = Lower(text_);
    return v == "true" || v == "t" || v == "yes" || v == "y" || v == "on" || v == "1";
}

int64_t RemoteConfigValue::LongValue() const { return IntegerValue().value_or(0); }

std::optional<int64_t> RemoteConfigValue::IntegerValue() const {
    int64_t value = 0;
    const char* end = text_.data() + text_.size();
    auto [ptr, ec] = std::from_chars(text_.data(), end, value);
    // Integers are tried first because a double cannot hold every one above 2^53. Only then does
    // "3.9" become 3 and "1e3" become 1000.
    if (ec == std::errc() && ptr == end && !text_.empty()) return value;
    double d = 0;
    // Beyond +-2^63 a double no longer converts to int64.
    if (ParseDouble(text_, d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
    return std::nullopt;
}

double RemoteConfigValue::DoubleValue() const {
    double d = 0;
    return ParseDouble(text_, d) ? d : 0.0;
}

}  // namespace platform
