#include "platform/PlatformOverlay.h"

#include "engine/core/Log.h"

namespace platform {

bool PlatformOverlay::ShowChoice(const std::string& title, const std::string&, const std::vector<std::string>&,
                                 ChoiceCallback) {
    engine::Log::Info("Platform: no overlay for '" + title + "'");
    return false;
}

bool PlatformOverlay::IsShowing() { return false; }

}  // namespace platform
