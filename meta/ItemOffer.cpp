/*
 * Sells one catalogue pack from a shop card. Create builds the card with its id, and Init looks
 * that id up on each enable to fill in the texts and switch the button. Buy hands IAPManager a
 * callback; once the purchase is paid, HandleOnPurchaseComplete grants the pack and then refreshes
 * the screen that is open. Grant is static, so a pack can still be paid out when the card is gone.
 */
#include "meta/ItemOffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"

// Need not save the record itself: IAPManager writes it as soon as the grant returns.
void ItemOffer::Grant(const IAPPack& pack) {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    data->isPurchaseIAP = true;
    game->AddRewardList(pack.rewards, "ticket_shop");
    // Only ever set here, so buying an ordinary pack later does not end unlimited tickets.
    if (pack.isInfiniti) data->ticketInfinity = true;
}

void ItemOffer::OnEnable() { Init(); }

void ItemOffer::Init() {
    DataHelper* helper = DataHelper::Get();
    const IAPPack* pack = helper ? helper->GetIapDataByID(data.id) : nullptr;
    known_ = pack != nullptr;
    // A card whose id the catalogue lacks has nothing to sell: its button stays off.
    if (buyButton) buyButton->interactable = known_;
    if (!pack) {
        engine::Log::Error("Shop: the offer " + data.id + " is not in the catalogue; its card sells nothing");
        return;
    }
    // Copied only after the null test, so a failed lookup keeps the id and the next enable can try
    // again.
    data = *pack;
    if (txtPackName)
        if (auto* name = txtPackName->gameObject()->GetComponent<LocalizeStringFormatter>())
            name->SetAllParam("", data.name);
    if (!txtRewardAmount) return;
    // Unlimited packs show their word even when isCustomText is set; that flag only holds back the
    // number. The number is the first reward's alone: a pack of 10 of one currency and 5 of
    // another shows "10".
    if (data.isInfiniti) {
        if (auto* f = txtRewardAmount->gameObject()->GetComponent<LocalizeStringFormatter>())
            f->SetAllParam("", "infinite");
        else
            txtRewardAmount->SetText("Infinite");
    } else if (!isCustomText && !data.rewards.empty()) {
        txtRewardAmount->SetText(std::to_string(data.rewards.front().quantity));
    }
}

void ItemOffer::Buy() {
    if (!known_) return;
    engine::Ref<ItemOffer> self(this);
    // The callback carries its own copy of the pack because the payment may arrive after the card
    // is destroyed. In that case the rewards are given and no screen is touched.
    const IAPPack pack = data;
    IAPManager::Ensure()->Buy(data.id, [self, pack] {
        if (self)
            self->HandleOnPurchaseComplete();
        else
            Grant(pack);
    });
}

void ItemOffer::HandleOnPurchaseComplete() {
    // Granted before the screens are refreshed, so SetupTicketStatus runs on the new balances.
    Grant(data);
    UIManager* ui = UIManager::Peek();
    FormGame* game = ui ? ui->formGame.get() : nullptr;
    FormHome* home = ui ? ui->formHome.get() : nullptr;
    // Unlimited tickets leave the ticket shop with nothing to offer, so it closes half a second
    // later. The game screen is looked for first; only without one is the home screen's shop
    // button hidden.
    if (data.isInfiniti) {
        engine::Ref<PopupShopTicketBase> shop;
        if (game) {
            game->SetupTicketStatus();
            shop = game->popupShopTicket;
        } else if (home) {
            if (home->ticketShopBtn) home->ticketShopBtn->SetActive(false);
            shop = home->popupShopTicket;
        }
        // The popup may be destroyed during the delay, so the callback tests its Ref again.
        if (shop)
            engine::Tween::DelayedCall(shop.get(), 0.5f, [shop] {
                if (shop) shop->gameObject()->SetActive(false);
            });
    } else if (game) {
        game->SetupTicketStatus();
    }
}

ItemOffer* ItemOffer::Create(engine::Transform* parent, const std::string& id, const IAPPack* pack) {
    engine::Image* card = OfferKit::Card(parent, "Offer_" + id, 170);
    auto* offer = card->gameObject()->AddComponent<ItemOffer>();
    offer->data.id = id;
    engine::Transform* t = card->transform();
    DataHelper* helper = DataHelper::Peek();
    if (!pack && helper) pack = helper->GetIapDataByID(id);
    // Without a pack, or with one that has no rewards, the card still gets built, with the ticket
    // icon as its stand-by picture.
    const RewardType type = pack && !pack->rewards.empty() ? pack->rewards.front().rewardType : RewardType::TICKET;
    GameUI::Icon(t, "Icon", OfferKit::IconOf(type), {-340, 0}, 80, OfferKit::ColorOf(type));
    offer->txtRewardAmount = GameUI::Number(t, "Amount", "", 56, {-190, 10}, {200, 80}, engine::UIStyle::TEXT_DARK);
    offer->txtPackName =
        GameUI::Label(t, "Name", pack ? pack->name : "", 30, {20, 0}, {260, 110}, engine::UIStyle::TEXT_DARK, false);
    offer->buyButton = OfferKit::PriceButton(t, "Buy", id, {290, 0}, {230, 110});
    GameUI::OnClick(offer->buyButton.get(), engine::Ref<ItemOffer>(offer), &ItemOffer::Buy);
    // Init reports an error for an unknown id, so it is run only when there is a helper to ask.
    if (helper)
        offer->Init();
    else if (offer->buyButton)
        offer->buyButton->interactable = false;  // until shown with the catalogue
    return offer;
}
