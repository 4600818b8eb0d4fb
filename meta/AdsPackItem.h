#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

// The remove-ads card of the ticket shop: plain ad removal, or the pack (ad removal, 10 tickets,
// 5 silver tickets and screw skin 9). Once ads are removed it gives way to its mini pack.
class AdsPackItem : public engine::Component {
public:
    static constexpr int PACK_TICKETS = 10;
    static constexpr int PACK_SILVER_TICKETS = 5;
    static constexpr int PACK_SKIN = 9;

    bool isPack = false;
    engine::Ref<engine::GameObject> ticketMiniPack;
    engine::Ref<engine::Button> buyButton;

    static AdsPackItem* Create(engine::Transform* parent, bool pack, engine::GameObject* miniPack);
    // The pack's extra after the common grant: currencies, their flights and skin 9 worn; isAdsPack set.
    static void GrantPackExtra();
    // The grants without a card (a purchase of an earlier run, or restored).
    static void GrantPlain();
    static void GrantPack();

    void OnEnable() override;
    void Init();
    void Buy();
    void OnPurchaseRemoveAdsSuccess();
    void PurchaseComplete();
};
