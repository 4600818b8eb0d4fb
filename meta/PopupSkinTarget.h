#pragma once

#include <string>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupSkinTarget : public HomeLeastPopup {
public:
    void Setup(int screwID, int levelTarget, const std::string& targetText);
    static PopupSkinTarget* Create(engine::Transform* parent);
};
