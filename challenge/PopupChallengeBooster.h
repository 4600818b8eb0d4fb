#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The revive offer: 60 more seconds for one silver ticket or a rewarded ad.
class PopupChallengeBooster : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Text> ticketText;      // the silver-ticket balance
    engine::Ref<engine::GameObject> prevGO;    // shown again when this one closes

    void OnEnable() override;
    void ReviveTicket();
    void ReviveAds();
    void OpenPopupShopTicket();
    void Close();
    void UseRevive() {}

    static PopupChallengeBooster* Create(engine::Transform* parent);

private:
    void Hide();
};
