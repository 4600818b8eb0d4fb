/*
 * Turns each accepted message into a tagged line for stderr and an optional file, then hands the
 * untagged message to the registered sinks. One LogState, built on first use, holds the settings,
 * and its mutex keeps lines from different threads from mixing.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Copied under the lock and called outside it, so a sink can call AddSink or RemoveSink
    // without deadlocking. A sink removed in the meantime may still get this message.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        // The precision argument is needed because a string_view need not end in a null character.
        if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetLevel(LogLevel minimum) { std::lock_guard lock(State().mutex); State().minimum = minimum; }
void Log::SetStderr(bool enabled) { std::lock_guard lock(State().mutex); State().toStderr = enabled; }

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Append mode keeps earlier content. If opening fails, the previous file is already closed and
    // s.file is null, so file output stops.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids keep counting up after removals, so an old id does not come to mean a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace engine
