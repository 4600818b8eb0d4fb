#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The VIP pass offer with one panel per pass length.
class PopupTriggerPack : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> popGo3;
    engine::Ref<engine::GameObject> popGo7;
    engine::Ref<engine::GameObject> popGo30;
    void Setup3();
    void Setup7();
    void Setup30();
    static PopupTriggerPack* Create(engine::Transform* parent);

private:
    void ShowOnly(engine::GameObject* panelToShow);
};
