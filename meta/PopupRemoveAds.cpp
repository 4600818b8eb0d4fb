/*
 * Sells two remove-ads products and applies the purchase to the open screens. Both buttons go
 * through Buy, whose success callback runs the matching handler; the handler grants first,
 * refreshes the screens it concerns and then closes after a second. Both ways of closing
 * reactivate prevGO, if one was set, and forget it.
 */
#include "meta/PopupRemoveAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UIManager.h"
#include "meta/AdsPackItem.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;
using namespace HomeLeastPopupKit;

// The store may answer after this popup is destroyed, so the callback tests its reference and,
// with the popup gone, grants the goods directly without touching the UI.
void PopupRemoveAds::Buy(bool pack) {
    engine::Ref<PopupRemoveAds> self(this);
    IAPManager::Ensure()->Buy(pack ? "remove_ads_pack" : "remove_ads", [self, pack] {
        if (self)
            pack ? self->OnPurchaseRemoveAdsPackSuccess() : self->OnPurchaseRemoveAdsSuccess();
        else
            pack ? AdsPackItem::GrantPack() : AdsPackItem::GrantPlain();
    });
}

void PopupRemoveAds::OnPurchaseRemoveAdsSuccess() {
    AdsPackItem::GrantPlain();
    if (FormHome* home = Home()) home->CheckIAP();
    CloseLater();
}

void PopupRemoveAds::OnPurchaseRemoveAdsPackSuccess() {
    AdsPackItem::GrantPlain();
    AdsPackItem::GrantPackExtra();
    OfferKit::RouteFliesHome();
    UIManager* ui = UIManager::Peek();
    // Either screen may be the one alive, so each is refreshed on its own if present.
    if (FormGame* game = ui ? ui->formGame.get() : nullptr) game->SetupTicketStatus();
    if (FormHome* home = ui ? ui->formHome.get() : nullptr) {
        home->CheckIAP();
        home->SetupBasic();
    }
    CloseLater();
}

void PopupRemoveAds::CloseLater() {
    // Both buttons are disabled for the second the popup stays open, so no further purchase can
    // start from them.
    for (auto* button : {buyPlainButton.get(), buyPackButton.get()})
        if (button) button->interactable = false;
    engine::Ref<PopupRemoveAds> self(this);
    engine::Tween::DelayedCall(this, 1.0f, [self] {
        if (!self) return;
        if (self->prevGO) self->prevGO->SetActive(true);
        self->prevGO.reset();
        self->Hide();
    });
}

void PopupRemoveAds::CloseBtn() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (prevGO) prevGO->SetActive(true);
    // Dropped so that the next close does not reactivate an old screen.
    prevGO.reset();
    Hide();
}

PopupRemoveAds* PopupRemoveAds::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRemoveAds>(parent, "PopupRemoveAds", "remove_ads", "remove_ads_body", "no_ads");
    engine::Ref<PopupRemoveAds> self(popup);
    Row(popup->panel.get(), "Plain", -70, "no_ads", "remove_ads", "", UIStyle::DANGER);
    // The product id here must match the one Buy sends, or the price shown would belong to another
    // product.
    popup->buyPlainButton = OfferKit::PriceButton(popup->panel.get(), "BuyPlain", "remove_ads", {270, -70}, {200, 100});
    popup->buyPlainButton->onClick.AddListener([self] {
        if (self) self->Buy(false);
    });
    Row(popup->panel.get(), "Pack", -250, "gift", "remove_ads_pack_contents", "", UIStyle::HEADER);
    popup->buyPackButton =
        OfferKit::PriceButton(popup->panel.get(), "BuyPack", "remove_ads_pack", {270, -250}, {200, 100});
    popup->buyPackButton->onClick.AddListener([self] {
        if (self) self->Buy(true);
    });
    return popup;
}
