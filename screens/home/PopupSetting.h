#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupSetting : public HomeLeastPopup {
public:
    static PopupSetting* Create(engine::Transform* parent);
};
