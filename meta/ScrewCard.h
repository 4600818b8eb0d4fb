#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PopupSkin;

// One screw look of the skin shop: 0 locked, 1 unlocked, 2 chosen.
class ScrewCard : public engine::Component {
public:
    int screwID = 0;
    int status = 0;
    engine::Ref<engine::GameObject> screwImg;
    engine::Ref<engine::GameObject> lockGO, choosenFrameGO, tickGO;
    engine::Ref<PopupSkin> shop;

    static ScrewCard* Create(engine::Transform* parent, PopupSkin* shop, int id);
    void Setup();
    void Choose();
    void SetStatus(int value);
};
