/*
 * Sells the skip-ads offer and puts its result into the player's record. Buy starts the purchase,
 * and its callback picks the game or the home variant of the success step; both call Grant,
 * refresh their screen and close the popup shortly after. Close also hands control back: to the
 * hammer booster, to the paused level or to the home screen. The saved record and the config both
 * hold the end times, so the two are written together.
 */
#include "meta/PopupSkipAds.h"

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/home/FormHome.h"

using engine::UIStyle;

namespace {

// Returns null without a UIManager or a game form; the callers take null to mean that the game
// screen is not there.
FormGame* Game() {
    UIManager* ui = UIManager::Peek();
    return ui ? ui->formGame.get() : nullptr;
}
FormHome* Home() {
    UIManager* ui = UIManager::Peek();
    return ui ? ui->formHome.get() : nullptr;
}

}  // namespace

// Needs no popup, so a purchase can be granted after the popup is gone. It changes nothing unless
// record, game manager and config all exist, which rules out a half-written grant.
void PopupSkipAds::Grant(int tickets, int silverTickets) {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    GameConfig* config = GameConfig::Get();
    if (!data || !game || !config) return;
    // The saturating add keeps a large balance from wrapping round to a negative one.
    data->ticket = DataManager::SaturatingAdd(data->ticket, tickets);
    game->canTicketFly = true;
    game->ticketCount = tickets;
    data->silverTicket = DataManager::SaturatingAdd(data->silverTicket, silverTickets);
    game->canSilverTicketFly = true;
    game->silverTicketCount = silverTickets;
    // One reading of the clock serves both end times. Bought at 14:00, the ad-free hour ends at
    // 15:00 and the offer itself ends at 14:00, that is, at once.
    const engine::DateTime now = game->GetTimeLocal();
    config->endSkipAdsTime = now.AddHours(1);
    data->skipAdsEndTime = OleDate::FromDateTime(config->endSkipAdsTime);
    // Close reads this flag, so closing after a purchase does not open a new offer window.
    data->didBuySkipAds = true;
    config->endSkipAdsOfferTime = now;
    data->skipAdsOfferEndTime = OleDate::FromDateTime(now);
}

void PopupSkipAds::OnEnable() { GameUI::PlayShow(gameObject()); }

void PopupSkipAds::Buy() {
    engine::Ref<PopupSkipAds> self(this);
    // The quantities are copied because the callback may run when the popup and its fields no
    // longer exist.
    const int tickets = ticketQuantity, silver = silverTicketQuantity;
    IAPManager::Ensure()->Buy("skip_ads", [self, tickets, silver] {
        // With the popup destroyed there is no button or screen to update, so only the grant and
        // the config's own time check run.
        if (!self) {
            Grant(tickets, silver);
            if (GameConfig* config = GameConfig::Get()) config->CheckRemainSkipAdsTime();
            return;
        }
        if (Game())
            self->OnPurchaseSkipAdsSuccess();
        else
            self->OnPurchaseSkipAdsSuccessHome();
    });
}

void PopupSkipAds::OnPurchaseSkipAdsSuccess() {
    if (buyButton) buyButton->interactable = false;
    FormGame* form = Game();
    if (GameManager* game = GameManager::Get(); game && form) {
        // The fly routes are set before Grant raises the fly flags, so the tickets already have
        // their targets on this screen.
        game->SetupTicketRouteDefault(form->ticketIcon.get());
        game->SetupSilverTicketRouteDefault(form->silverTicketIcon.get());
    }
    Grant(ticketQuantity, silverTicketQuantity);
    if (form) form->CheckRemainSkipAdsTime();
    engine::Ref<PopupSkipAds> self(this);
    // The popup stays up for 0.2 seconds after the grant. The Ref is tested again because the
    // popup may be destroyed in that time.
    engine::Tween::DelayedCall(this, 0.2f, [self] {
        if (self) self->Close();
    });
}

void PopupSkipAds::OnPurchaseSkipAdsSuccessHome() {
    if (buyButton) buyButton->interactable = false;
    OfferKit::RouteFliesHome();
    Grant(ticketQuantity, silverTicketQuantity);
    if (FormHome* home = Home()) {
        // Grant moved both end times, so the home screen rechecks the ad-free time and the offer
        // time.
        home->CheckRemainSkipAdsTime();
        home->CheckRemainSkipAdsOfferTime();
    }
    engine::Ref<PopupSkipAds> self(this);
    engine::Tween::DelayedCall(this, 0.2f, [self] {
        if (self) self->Close();
    });
}

void PopupSkipAds::Close() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    GameManager* game = GameManager::Get();
    // Only a close without a purchase, and with the offer window not yet opened, starts the
    // window. A later close finds isSkipAdsAlreadyShow set and leaves the end time alone, so
    // closing again cannot prolong the offer.
    if (data && config && game && !data->didBuySkipAds && !data->isSkipAdsAlreadyShow) {
        data->isSkipAdsAlreadyShow = true;
        config->endSkipAdsOfferTime = game->GetTimeLocal().AddHours(3);
        data->skipAdsOfferEndTime = OleDate::FromDateTime(config->endSkipAdsOfferTime);
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (popupGO) popupGO->SetActive(false);
    if (FormGame* form = Game()) {
        // The popup interrupted a hammer use: the flag is cleared first, so the next close takes
        // the normal path, and then the hammer goes on. The level is not resumed here.
        if (form->isHammerBooster) {
            form->isHammerBooster = false;
            if (form->popupBooster) form->popupBooster->UseHammer();
        } else {
            engine::Ref<FormGame> target(form);
            engine::Tween::DelayedCall(form, 0.2f, [target] {
                // Another popup may have opened during the 0.2 seconds; the level then stays
                // blocked and paused beneath it.
                if (!target || target->AnyLevelPopupOpen()) return;
                if (GamePlay* play = GamePlay::Peek()) play->blockPlay = false;
                target->isBlockPlay = false;
                target->ResumeGame();
            });
        }
    } else if (FormHome* home = Home()) {
        home->CheckRemainSkipAdsTime();
        home->CheckRemainSkipAdsOfferTime();
    }
    // Brings back the object that was put aside for this popup, then drops the reference so that a
    // later close does not show it again.
    if (prevGO) prevGO->SetActive(true);
    prevGO.reset();
}

PopupSkipAds* PopupSkipAds::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupSkipAds", {860, 900}, "skip_ads");
    auto* popup = frame.root->AddComponent<PopupSkipAds>();
    popup->popupGO = frame.root;
    // The title keeps clear of the close button at the ribbon's end.
    if (auto* title = frame.title ? frame.title->GetComponent<engine::RectTransform>() : nullptr) {
        title->SetSizeDelta({600, 110});
        title->SetAnchoredPosition({-40, 4});
    }
    const OfferData& data = OfferData::Get();
    // The quantities are stored before the labels are built, so the amounts shown are the ones Buy
    // grants.
    popup->ticketQuantity = data.skipAdsTicketQuantity;
    popup->silverTicketQuantity = data.skipAdsSilverTicketQuantity;
    engine::Transform* panel = frame.panel->transform();
    engine::Image* disc = engine::UIFactory::CreateImage(panel, "Picture", {0, 200}, {230, 230},
                                                         engine::Color(0.99f, 0.84f, 0.62f, 1), 115);
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Icon", "no_ads", {0, 0}, 130, UIStyle::HEADER);
    GameUI::Label(panel, "Body", "skip_ads_desc", UIStyle::BODY_SIZE, {0, 10}, {760, 110}, UIStyle::TEXT_DARK, false);
    GameUI::Icon(panel, "TicketIcon", "ticket", {-200, -100}, 56, GameUI::TICKET_COLOR);
    GameUI::Number(panel, "Tickets", "x" + std::to_string(popup->ticketQuantity), 44, {-110, -100}, {140, 60},
                   UIStyle::TEXT_DARK);
    GameUI::Icon(panel, "SilverIcon", "ticket", {90, -100}, 56, GameUI::SILVER_COLOR);
    GameUI::Number(panel, "SilverTickets", "x" + std::to_string(popup->silverTicketQuantity), 44, {180, -100},
                   {140, 60}, UIStyle::TEXT_DARK);
    engine::Ref<PopupSkipAds> self(popup);
    popup->buyButton = OfferKit::PriceButton(panel, "Buy", "skip_ads", {0, -250}, {460, 140});
    GameUI::OnClick(popup->buyButton.get(), self, &PopupSkipAds::Buy);
    GameUI::OnClick(engine::UIFactory::CreateIconButton(panel, "Close", "close", {370, 400}, 110, UIStyle::DANGER),
                    self, &PopupSkipAds::Close);
    // Built hidden; showing it later triggers OnEnable and with it the show animation.
    frame.root->SetActive(false);
    return popup;
}
