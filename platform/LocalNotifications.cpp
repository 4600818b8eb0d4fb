/*
 * Keeps a journal of notification calls instead of showing anything: Schedule and CancelAll each
 * build a JSON object, and Append adds it to the file as one line.
 */
#include "platform/LocalNotifications.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {

void LocalNotifications::Initialize() { engine::Log::Debug("Platform: notifications ready"); }

int LocalNotifications::Schedule(const std::string& title, const std::string& text, double delaySeconds) {
    // Runs before the date arithmetic, which needs a finite number. A delay of -5 becomes 0, so
    // dueAt equals scheduledAt.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    int id = nextId_++;
    auto now = engine::Clock::Device().Now();
    nlohmann::ordered_json line = {
        {"action", "schedule"},
        {"id", id},
        {"title", title},
        {"text", text},
        {"delaySeconds", delaySeconds},
        {"scheduledAt", now.ToIsoString()},
        {"dueAt", now.AddSeconds(delaySeconds).ToIsoString()},
    };
    // With the replace handler, invalid UTF-8 in the title or text is substituted; the default
    // handler would throw.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return id;
}

void LocalNotifications::CancelAll() {
    nlohmann::ordered_json line = {{"action", "cancel_all"}, {"at", engine::Clock::Device().Now().ToIsoString()}};
    Append(line.dump());
}

void LocalNotifications::Append(const std::string& line) {
    std::string path = engine::Application::persistentDataPath() + "/" + FILE_NAME;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing first lets the check below see a failed write, not just a failed open.
    out.flush();
    if (!out) engine::Log::Warning("Platform: cannot write " + path);
}

}  // namespace platform
