#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Every log line written while it lives; info lines too when asked (the test main keeps warnings and up).
class LogCapture {
public:
    explicit LogCapture(bool withInfo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines containing the text.
    int Count(const std::string& text) const;
    // Index of the first line containing the text, -1 when none.
    int IndexOf(const std::string& text) const;
    std::string All() const;

private:
    bool withInfo_ = false;
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};
