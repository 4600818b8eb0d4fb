#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace engine
class FormGame;

// The level jumper of marketing builds: goes to any level at either step and can unlock every skin.
class PopupCheat : public engine::Component {
public:
    engine::Ref<engine::InputField> levelInput;
    engine::Ref<engine::Text> statusText;  // tells why an entry was refused

    void NormalLevel();
    void HardLevel();
    void UnlockAllItem();

    // The level number typed: a whole number from 1 up, nothing else (no sign, no spaces, no overflow).
    static std::optional<int> ParseLevelNumber(const std::string& text);

    // The popup under the game screen's popups (hidden) and its toggle on the HUD, shown in marketing
    // builds only.
    static PopupCheat* Create(engine::Transform* popups, engine::Transform* hud, FormGame* form);

private:
    void JumpTo(bool hardStep);
};
