#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Process-wide log: stderr plus an optional file in the data folder; sinks let tests read it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void SetLevel(LogLevel minimum);
    static void SetStderr(bool enabled);
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
