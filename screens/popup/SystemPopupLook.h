#pragma once

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
namespace ZumoPlugins {
class BasePopup;
}

// The look of the popup kinds made from templates: a dim backdrop, a cream panel with a header
// ribbon, an icon, a message and an OK button that closes the popup.
engine::Text* BuildSystemPopup(engine::GameObject& root, ZumoPlugins::BasePopup* popup, const std::string& titleTerm,
                               const std::string& icon, const std::string& contentTerm);
