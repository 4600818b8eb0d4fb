#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PopupSpin : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> spinNormal;
    engine::Ref<engine::GameObject> spinIAP;
    static PopupSpin* Create(engine::Transform* parent);
};
