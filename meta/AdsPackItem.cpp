/*
 * Sells ad removal, alone or as a pack, from a shop card and applies the purchase to the save
 * record. Buy gives IAPManager a callback that goes through the card while it exists, so open
 * screens are refreshed too, and falls back to the static grants once it is gone. On both routes
 * the plain grant runs before the pack's extra. Init then reads isNoAds from the record and shows
 * either the card or its mini pack.
 */
#include "meta/AdsPackItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "meta/PopupShopTicket.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

void AdsPackItem::GrantPackExtra() {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    // Checked before the first change, so without a record or game manager none of the extra is
    // applied.
    if (!data || !game) return;
    data->isAdsPack = true;
    data->ticket = DataManager::SaturatingAdd(data->ticket, PACK_TICKETS);
    data->silverTicket = DataManager::SaturatingAdd(data->silverTicket, PACK_SILVER_TICKETS);
    data->isPurchaseIAP = true;
    // Reporting is optional: without a backend the grant goes on unchanged.
    if (BackendManager* backend = BackendManager::Peek()) {
        backend->ticket_earn("remove_ads_pack", PACK_TICKETS);
        backend->silver_ticket_earn("remove_ads_pack", PACK_SILVER_TICKETS);
    }
    game->canTicketFly = true;
    game->ticketCount = PACK_TICKETS;
    game->canSilverTicketFly = true;
    game->silverTicketCount = PACK_SILVER_TICKETS;
    GameConfig* config = GameConfig::Get();
    // Without a config the skin count passed on is 0. The skin is put on only if Unlock succeeds.
    const size_t skins = config ? config->screwDataScript.allScrewSkin.size() : 0;
    if (OfferKit::Unlock(data->screwSkinUnlockStatus, PACK_SKIN, skins, "screw skin"))
        data->currentScrewSkin = PACK_SKIN;
}

void AdsPackItem::GrantPlain() {
    if (GameManager* game = GameManager::Get()) game->OnpurchaseRemoveAdsSuccess();
    // Set outside the check above, so ads stop for this run even when there is no game manager.
    AdsManager::isNoAds = true;
}

void AdsPackItem::GrantPack() {
    GrantPlain();
    GrantPackExtra();
}

void AdsPackItem::OnEnable() { Init(); }

// Without a record, ads count as not removed and the card stays visible. Card and mini pack are
// never both switched on here.
void AdsPackItem::Init() {
    DataManager::Data* data = DataManager::Record();
    const bool noAds = data && data->isNoAds;
    if (ticketMiniPack) ticketMiniPack->SetActive(noAds);
    gameObject()->SetActive(!noAds);
}

void AdsPackItem::Buy() {
    engine::Ref<AdsPackItem> self(this);
    // Copied now because the callback may run after the card is destroyed, when isPack can no
    // longer be read.
    const bool pack = isPack;
    IAPManager::Ensure()->Buy(pack ? "remove_ads_pack" : "remove_ads", [self, pack] {
        if (self)
            pack ? self->PurchaseComplete() : self->OnPurchaseRemoveAdsSuccess();
        else
            pack ? GrantPack() : GrantPlain();
    });
}

namespace {

void InitLater(AdsPackItem* item) {
    engine::Ref<AdsPackItem> self(item);
    // The delay is hosted by the parent, so it does not hang on the card's own object. A card
    // without a parent hosts it itself.
    engine::GameObject* host =
        item->transform()->parent() ? item->transform()->parent()->gameObject() : item->gameObject();
    engine::Tween::DelayedCall(host, 0.3f, [self] {
        if (self) self->Init();
    });
}

}  // namespace

void AdsPackItem::OnPurchaseRemoveAdsSuccess() {
    GrantPlain();
    UIManager* ui = UIManager::Peek();
    if (FormHome* home = ui ? ui->formHome.get() : nullptr) home->CheckIAP();
    InitLater(this);
}

void AdsPackItem::PurchaseComplete() {
    GrantPlain();
    GrantPackExtra();
    UIManager* ui = UIManager::Peek();
    if (FormGame* game = ui ? ui->formGame.get() : nullptr) game->SetupTicketStatus();
    if (FormHome* home = ui ? ui->formHome.get() : nullptr) {
        home->CheckIAP();
        // The cast gives null for a missing popup or one of another type, and the refresh is then
        // skipped.
        if (auto* shop = dynamic_cast<PopupShopTicket*>(home->popupShopTicket.get())) shop->UpdateRectShop();
    }
    InitLater(this);
}

AdsPackItem* AdsPackItem::Create(engine::Transform* parent, bool pack, engine::GameObject* miniPack) {
    engine::Image* card = OfferKit::Card(parent, pack ? "RemoveAdsPack" : "RemoveAds", pack ? 230 : 170);
    card->color = engine::Color(1.0f, 0.93f, 0.93f, 1);
    auto* item = card->gameObject()->AddComponent<AdsPackItem>();
    item->isPack = pack;
    item->ticketMiniPack = miniPack;
    engine::Transform* t = card->transform();
    GameUI::Icon(t, "Icon", "no_ads", {-340, 0}, 80, engine::UIStyle::DANGER);
    // The pack's name moves up to y 40 to leave room for the contents line at -40. The plain card
    // centres it.
    GameUI::Label(t, "Name", pack ? "remove_ads_pack" : "remove_ads", 40, {-60, pack ? 40 : 0}, {380, 70},
                  engine::UIStyle::TEXT_DARK);
    if (pack)
        GameUI::Label(t, "Contents", "remove_ads_pack_contents", 30, {-60, -40}, {380, 70}, engine::UIStyle::TEXT_DARK,
                      false);
    // The product key must match the one Buy requests, or the card would show the price of another
    // product.
    item->buyButton = OfferKit::PriceButton(t, "Buy", pack ? "remove_ads_pack" : "remove_ads", {290, 0}, {230, 110});
    GameUI::OnClick(item->buyButton.get(), engine::Ref<AdsPackItem>(item), &AdsPackItem::Buy);
    return item;
}
