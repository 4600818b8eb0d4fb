#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A small modal panel over every scene for the stand-ins a person should see (share sheet, review
// prompt): "PlatformOverlay/Dim/Panel" with a title, a message and buttons "Choice0", "Choice1"...
// It survives scene changes; destroyed without a choice, it answers with its last button.
class PlatformOverlay {
public:
    using ChoiceCallback = std::function<void(int buttonIndex)>;
    // False when there is nothing to choose.
    static bool ShowChoice(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                           ChoiceCallback onChoice);
    static bool IsShowing();
};

}  // namespace platform
