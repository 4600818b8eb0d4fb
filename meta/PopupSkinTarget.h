#pragma once

#include <string>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// Tells how a locked screw skin of the skin shop is obtained.
class PopupSkinTarget : public HomeLeastPopup {
public:
    engine::Ref<engine::Image> screwSkinImg;
    engine::Ref<LocalizeStringFormatter> screwTarget;

    void Setup(int screwID, int levelTarget, const std::string& targetText);
    void SetupSkinImg(int screwID);
    void Continue();
    void Close() override { Hide(); }
    static PopupSkinTarget* Create(engine::Transform* parent);
};
