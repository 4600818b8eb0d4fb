#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A small modal panel drawn over the current scene for the stand-ins a person should see
// (share sheet, review prompt).
class PlatformOverlay {
public:
    using ChoiceCallback = std::function<void(int buttonIndex)>;
    // False when no panel can be shown (no scene to draw it in).
    static bool ShowChoice(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                           ChoiceCallback onChoice);
    static bool IsShowing();
};

}  // namespace platform
