/*
 * Writes and reads whole files byte for byte and captures log lines for the length of a scope, for
 * the tests of the preference and settings stores.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed, and so flushed, when this statement ends.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this, so copying is deleted and the destructor removes the sink before
        // lines goes away.
        id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};
