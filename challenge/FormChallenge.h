#pragma once

#include "engine/core/Component.h"
#include "foundation/ICurrencyCounters.h"

class PopupShopTicketBase;

// The daily challenge scene's screen. This least form holds what the foundation reaches: its ticket
// shop, whose counters the reward fly refreshes while this is the current screen.
class FormChallenge : public engine::Component, public ICurrencyCounters {
public:
    engine::Ref<PopupShopTicketBase> popupShopTicket;  // meta/PopupShopTicket

    // Builds the challenge scene's least screen: a title, the ticket shop and a way back Home.
    static FormChallenge* Create();

    void Awake() override;
    void OpenPopupShopTicket();
    // Reward flies land on the shop's counters while the challenge screen shows.
    void RefreshCounters(int kind) override;
};
