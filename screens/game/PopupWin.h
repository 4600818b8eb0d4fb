#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Routine;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// The popup of a won level: saves the progress, shows the time over both steps and the chosen screw
// skin, lets the battle pass bank the level's points, and leads on to the level chest or the next level.
class PopupWin : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<LocalizeStringFormatter> resultText;
    engine::Ref<engine::Image> screwSkinImg;
    engine::Ref<engine::Image> screwSkinAnim;  // the chosen skin's screw head

    void OnEnable() override;
    void SetupResult();
    void SetupSkinImg();
    engine::Routine IECheckBattlePass();
    static std::string ConvertTimeToString(int value);
    void Continue();
    void Close();

    // The popup under the canvas, hidden.
    static PopupWin* Create(engine::Transform* parent);
};
