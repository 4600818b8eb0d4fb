/*
 * Offers a lost attempt more time, paid for with a silver ticket or a rewarded ad. Either payment
 * marks the attempt's revive as used and restarts the form's countdown. Without a ticket, the shop
 * opens in this popup's place, with prevGO as the way back. The lose popup sets this popup's own
 * prevGO, which only Close shows again; a successful revive leaves it hidden.
 */
#include "challenge/PopupChallengeBooster.h"

#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/PopupShopTicketBase.h"
#include "services/AdsManager.h"

using engine::UIStyle;

// The balance is read afresh at each showing, since it may have changed in the shop meanwhile.
void PopupChallengeBooster::OnEnable() {
    GameUI::PlayShow(gameObject());
    const DataManager::Data* save = DataManager::Record();
    if (ticketText && save) ticketText->SetText(std::to_string(save->silverTicket));
}

void PopupChallengeBooster::Hide() {
    if (popupGO) popupGO->SetActive(false);
}

// Spends one ticket, or leads to the shop when there is none. Both paths end by hiding this popup;
// a missing save or form leaves everything as it was.
void PopupChallengeBooster::ReviveTicket() {
    DataManager::Data* save = DataManager::Record();
    FormChallenge* form = FormChallenge::Current();
    if (!save || !form) return;
    if (save->silverTicket <= 0) {
        // Gives the shop this popup to return to, before the shop is opened.
        if (form->popupShopTicket) form->popupShopTicket->prevGO = popupGO;
        form->OpenPopupShopTicket();
    } else {
        save->silverTicket -= 1;
        form->ReviveTime();
        // Read by the lose popup: at the next loss it offers only the restart.
        form->isLoseOnce = true;
        form->UpdateTicketText();
    }
    Hide();
}

// The revive happens only in the reward callback, so the popup stays open until the ad has paid
// out.
void PopupChallengeBooster::ReviveAds() {
    AdsManager* ads = AdsManager::Get();
    if (!ads) return;
    engine::Ref<PopupChallengeBooster> self(this);
    ads->ShowRewardedAd("revive_challenge",
                        [self] {
                            // Looked up again because the screen may have changed during the ad.
                            // The revive needs only the form; the popup is tested separately and
                            // may already be gone.
                            FormChallenge* form = FormChallenge::Current();
                            if (!form) return;
                            form->isLoseOnce = true;
                            form->ReviveTime();
                            if (self) self->Hide();
                        },
                        nullptr);
}

void PopupChallengeBooster::OpenPopupShopTicket() {
    FormChallenge* form = FormChallenge::Current();
    if (form && form->popupShopTicket) form->popupShopTicket->prevGO = popupGO;
    if (form) form->OpenPopupShopTicket();
    Hide();
}

// Declining the offer brings back the popup that led here. The reference is then dropped, so a
// later close cannot show an outdated one.
void PopupChallengeBooster::Close() {
    if (prevGO) prevGO->SetActive(true);
    prevGO.reset();
    Hide();
}

// The returned popup is inactive, and its balance reads "0" until OnEnable fills it in.
PopupChallengeBooster* PopupChallengeBooster::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengeBooster", {880, 1040}, "revive");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengeBooster>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupChallengeBooster> self(popup);

    engine::Image* clock = engine::UIFactory::CreateImage(panel, "Clock", {0, 290}, {220, 220}, UIStyle::SECONDARY, 110);
    clock->borderColor = UIStyle::Darker(UIStyle::SECONDARY, 0.8f);
    clock->borderWidth = 8;
    clock->raycastTarget = false;
    GameUI::Icon(clock->transform(), "Icon", "clock", {0, 10}, 110, UIStyle::TEXT_LIGHT);
    // Fixed text that has to agree with FormChallenge::REVIVE_SECONDS; changing the constant does
    // not change it.
    GameUI::Number(clock->transform(), "Seconds", "+60", 44, {0, -80}, {200, 60}, UIStyle::TEXT_LIGHT);
    GameUI::Label(panel, "Body", "revive_offer", 42, {0, 120}, {760, 90}, UIStyle::TEXT_DARK, false);

    engine::Image* balance = GameUI::Pill(panel, "Balance", {0, 20}, {320, 90}, GameUI::HUD_DARK);
    GameUI::Icon(balance->transform(), "Icon", "ticket", {-100, 0}, 50, GameUI::SILVER_COLOR);
    popup->ticketText = GameUI::Number(balance->transform(), "Value", "0", 44, {10, 0}, {140, 80}, UIStyle::TEXT_LIGHT);
    engine::Button* plus = engine::UIFactory::CreateIconButton(balance->transform(), "Plus", "plus", {120, 0}, 64,
                                                               UIStyle::PRIMARY);
    GameUI::OnClick(plus, self, &PopupChallengeBooster::OpenPopupShopTicket);

    engine::Button* ticket = GameUI::Button(panel, "ReviveTicket", "challenge_revive_ticket", {0, -130}, {620, 150},
                                            UIStyle::PRIMARY, "ticket");
    GameUI::OnClick(ticket, self, &PopupChallengeBooster::ReviveTicket);
    engine::Button* ads = GameUI::Button(panel, "ReviveAds", "watch_ad", {0, -310}, {620, 150}, UIStyle::SECONDARY, "video");
    GameUI::OnClick(ads, self, &PopupChallengeBooster::ReviveAds);
    engine::Button* close = engine::UIFactory::CreateIconButton(panel, "Close", "close", {390, 500}, 110, UIStyle::DANGER);
    GameUI::OnClick(close, self, &PopupChallengeBooster::Close);
    return popup;
}
