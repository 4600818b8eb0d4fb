/*
 * Copies log lines into a list through a sink that lives as long as the object. The sink and the
 * readers take the same mutex, so lines may arrive from another thread.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture(bool withInfo) : withInfo_(withInfo) {
    if (withInfo_) engine::Log::SetLevel(engine::LogLevel::Info);
    id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
        std::lock_guard lock(mutex_);
        // Stored as a string of its own, because the view need not outlast the call.
        lines_.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(id_);
    // Returns to the fixed Warning level, not to the level found at construction.
    if (withInfo_) engine::Log::SetLevel(engine::LogLevel::Warning);
}

int LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // A line holding the text twice counts once.
    for (const auto& line : lines_) n += line.second.find(text) != std::string::npos;
    return n;
}

int LogCapture::IndexOf(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].second.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

std::string LogCapture::All() const {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const auto& line : lines_) text += line.second + "\n";
    return text;
}
