/*
 * Logs a missing manager once for each pair of manager name and calling file, using a process-wide
 * set as its memory. CheckedInstance calls in when its instance is null; the caller's path is
 * shortened before the lookup, so the set and the message use the same text.
 */
#include "foundation/ManagerAccess.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {

std::set<std::pair<std::string, std::string>>& Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

const bool resetReports = engine::ProcessState::OnReset([] { Reported().clear(); });

// "board/GamePlay.cpp" from a full path: the folder and the file.
std::string Area(const char* file) {
    std::string_view path(file);
    size_t last = path.rfind('/');
    if (last == std::string_view::npos || last == 0) return std::string(path);
    // The search restarts just before the last slash, so "src/board/GamePlay.cpp" gives
    // "board/GamePlay.cpp".
    size_t folder = path.rfind('/', last - 1);
    return std::string(folder == std::string_view::npos ? path : path.substr(folder + 1));
}

}  // namespace

void ReportMissingManager(std::string_view manager, const std::source_location& where) {
    std::string area = Area(where.file_name());
    // emplace yields false for a pair already stored, which ends the call before a second warning.
    if (!Reported().emplace(std::string(manager), area).second) return;
    engine::Log::Warning("Managers: " + std::string(manager) + " is missing for " + area + "; its calls are skipped");
}
