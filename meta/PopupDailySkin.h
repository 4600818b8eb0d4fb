#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// Celebrates a screw skin just received; shows the popup that sent here again when it closes.
class PopupDailySkin : public HomeLeastPopup {
public:
    engine::Ref<LocalizeStringFormatter> skinName;
    engine::Ref<engine::Image> skinImg;        // nothing sets it
    engine::Ref<engine::Image> screwSkinAnim;  // the skin's look
    engine::Ref<engine::GameObject> prevGo;
    int screwID = 0;

    void Setup(int screwID);
    void SetupAnim(int screwID);
    void Continue();
    void Close() override;
    static PopupDailySkin* Create(engine::Transform* parent);
};
