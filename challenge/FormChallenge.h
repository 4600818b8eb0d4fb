#pragma once

#include "engine/core/Component.h"

class PopupShopTicket;

// The daily challenge scene's screen. This least form holds what the foundation reaches: its ticket
// shop, whose counters the reward fly refreshes while this is the current screen.
class FormChallenge : public engine::Component {
public:
    engine::Ref<PopupShopTicket> popupShopTicket;

    // Builds the challenge scene's least screen: a title, the ticket shop and a way back Home.
    static FormChallenge* Create();

    void OpenPopupShopTicket();
};
