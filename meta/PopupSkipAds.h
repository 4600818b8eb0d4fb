#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

// The skip-ads offer (on the game screen and the home screen): an hour without ads with a few tickets
// and silver tickets. Its first close in a cycle opens a three-hour offer window.
class PopupSkipAds : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> prevGO;
    engine::Ref<engine::Button> buyButton;
    int ticketQuantity = 0;
    int silverTicketQuantity = 0;

    static PopupSkipAds* Create(engine::Transform* parent);
    // The grant's data steps (also the grant of a purchase of an earlier run).
    static void Grant(int ticketQuantity, int silverTicketQuantity);

    void OnEnable() override;
    void Buy();
    void OnPurchaseSkipAdsSuccess();
    void OnPurchaseSkipAdsSuccessHome();
    void Close();
};
