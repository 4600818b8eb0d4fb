#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PopupSkin;

// One baseplate of the skin shop: 0 locked, 1 unlocked, 2 chosen.
class BaseplateCard : public engine::Component {
public:
    int baseplateID = 0;
    int status = 0;
    engine::Ref<engine::GameObject> lockGO, choosenFrameGO, tickGO;
    engine::Ref<PopupSkin> shop;

    static BaseplateCard* Create(engine::Transform* parent, PopupSkin* shop, int id);
    void Setup();
    void Choose();
    void SetStatus(int value);
};
