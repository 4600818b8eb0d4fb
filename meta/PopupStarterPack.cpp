/*
 * Sells the starter pack and applies its contents to the player's record. Create copies the skin
 * id and quantities from OfferData into the popup, and both the rows shown and the grant use those
 * copies. Buy starts the purchase; on success the grant goes through the open popup, or straight
 * to the static Grant if the popup is gone. The open popup then refreshes the game and home forms
 * and hides itself after a short pause.
 */
#include "meta/PopupStarterPack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"

using engine::UIStyle;
using namespace HomeLeastPopupKit;

// Works without a popup, which is why it is static and takes its amounts as parameters. If the
// record or the GameManager is absent it returns before the first change, so a pack is never half
// applied for that reason.
void PopupStarterPack::Grant(int skin, int tickets, int silverTickets) {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    data->isStarterPack_WhiteValentine = true;
    data->isPurchaseIAP = true;
    // The balance in the record rises at once; ticketCount and canTicketFly only describe the
    // flight shown later. SaturatingAdd keeps a very large balance from wrapping round.
    data->ticket = DataManager::SaturatingAdd(data->ticket, tickets);
    game->canTicketFly = true;
    game->ticketCount = tickets;
    data->silverTicket = DataManager::SaturatingAdd(data->silverTicket, silverTickets);
    game->canSilverTicketFly = true;
    game->silverTicketCount = silverTickets;
    if (BackendManager* backend = BackendManager::Peek()) {
        backend->ticket_earn("valentine_pack", tickets);
        backend->silver_ticket_earn("valentine_pack", silverTickets);
    }
    GameConfig* config = GameConfig::Get();
    // Without a config the skin count passed is 0. The skin is put on only when Unlock reports
    // success, so currentScrewSkin isn't pointed at a skin that Unlock refused.
    const size_t skins = config ? config->screwDataScript.allScrewSkin.size() : 0;
    if (OfferKit::Unlock(data->screwSkinUnlockStatus, skin, skins, "screw skin")) data->currentScrewSkin = skin;
}

void PopupStarterPack::Buy() {
    engine::Ref<PopupStarterPack> self(this);
    // Copied now because the callback may run after the popup is gone, when its fields can no
    // longer be read.
    const int skin = skinId, tickets = ticketQuantity, silver = silverTicketQuantity;
    IAPManager::Ensure()->Buy("starter_pack", [self, skin, tickets, silver] {
        if (self)
            self->OnPurchaseStarterPackSuccess();
        else
            Grant(skin, tickets, silver);
    });
}

// The button is disabled first so the pack can't be bought again during the half second before the
// popup hides. The forms are refreshed after Grant because they have to show the new record.
void PopupStarterPack::OnPurchaseStarterPackSuccess() {
    if (buyButton) buyButton->interactable = false;
    Grant(skinId, ticketQuantity, silverTicketQuantity);
    UIManager* ui = UIManager::Peek();
    if (FormGame* game = ui ? ui->formGame.get() : nullptr) game->SetupTicketStatus();
    if (FormHome* home = ui ? ui->formHome.get() : nullptr) {
        home->CheckStarterPack();
        home->SetupBasic();
    }
    engine::Ref<PopupStarterPack> self(this);
    engine::Tween::DelayedCall(this, 0.5f, [self] {
        // The flights are routed home even if the popup has vanished meanwhile; only Hide needs it
        // alive.
        OfferKit::RouteFliesHome();
        if (self) self->Hide();
    });
}

// The player's own way out, also reached through Close. It asks the home form to check progress
// before hiding; a successful purchase calls Hide directly and skips that step.
void PopupStarterPack::CloseBtn() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (FormHome* home = Home()) home->CheckProgress();
    Hide();
}

PopupStarterPack* PopupStarterPack::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupStarterPack>(parent, "PopupStarterPack", "starter_pack_title", "starter_pack_body", "gift");
    const OfferData& offers = OfferData::Get();
    popup->skinId = offers.starterSkinId;
    popup->ticketQuantity = offers.starterTicketQuantity;
    popup->silverTicketQuantity = offers.starterSilverTicketQuantity;
    GameConfig* config = GameConfig::Get();
    // Without a config the skin row is still built, with an empty name.
    const std::string skinName = config ? config->GetScrewData(popup->skinId).screwName : "";
    Row(popup->panel.get(), "Skin", -60, "skin", skinName, "", UIStyle::DANGER);
    Row(popup->panel.get(), "Tickets", -200, "ticket", "reward_x", std::to_string(popup->ticketQuantity),
        GameUI::TICKET_COLOR);
    Row(popup->panel.get(), "SilverTickets", -340, "ticket", "reward_x", std::to_string(popup->silverTicketQuantity),
        GameUI::SILVER_COLOR);
    popup->buyButton = OfferKit::PriceButton(popup->panel.get(), "Buy", "starter_pack", {0, -480}, {460, 140});
    GameUI::OnClick(popup->buyButton.get(), engine::Ref<PopupStarterPack>(popup), &PopupStarterPack::Buy);
    return popup;
}
