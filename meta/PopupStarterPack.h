#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

// The starter pack: a screw skin, worn at once, with tickets and silver tickets.
class PopupStarterPack : public HomeLeastPopup {
public:
    int skinId = 0;
    int ticketQuantity = 0;
    int silverTicketQuantity = 0;
    engine::Ref<engine::Button> buyButton;

    static PopupStarterPack* Create(engine::Transform* parent);
    // The grant's data steps (also the grant of a purchase of an earlier run).
    static void Grant(int skinId, int ticketQuantity, int silverTicketQuantity);

    void Buy();
    void OnPurchaseStarterPackSuccess();
    void CloseBtn();
    void Close() override { CloseBtn(); }
};
