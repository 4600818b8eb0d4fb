#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Where a value came from: the activated remote configuration, or nowhere (the key is not held).
enum class RemoteConfigValueSource { Remote = 0, Missing = 1 };

// One value of the remote configuration, kept as text and converted on reading. A missing key reads
// false, 0 and "".
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteConfigValueSource source) : text_(std::move(text)), source_(source) {}

    // "true", "t", "yes", "y", "on" and "1" (any letter case) are true; anything else is false.
    bool BooleanValue() const;
    // The integer the text holds; a decimal number is truncated; anything else (or out of range) is 0.
    int64_t LongValue() const;
    // The same integer; nullopt when the text holds no number or one beyond the 64-bit range.
    std::optional<int64_t> IntegerValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    RemoteConfigValueSource Source() const { return source_; }

private:
    std::string text_;
    RemoteConfigValueSource source_ = RemoteConfigValueSource::Missing;
};

}  // namespace platform
