#pragma once

#include "engine/core/Component.h"
#include "foundation/BgSkinScriptable.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PopupSkin;

// One background of the skin shop and of the background shop: 0 locked, 1 unlocked, 2 chosen.
class BackgroundCard : public engine::Component {
public:
    int bgId = 0;
    int status = 0;
    BgPurchaseMethod purchaseMethod = BgPurchaseMethod::FREE;
    engine::Ref<engine::GameObject> lockAdsGO;
    engine::Ref<engine::GameObject> lockGO, choosenFrameGO, tickGO;
    engine::Ref<PopupSkin> shop;

    static BackgroundCard* Create(engine::Transform* parent, PopupSkin* shop, int id);
    void Setup();
    void Choose();
    void SetStatus(int value);
};
