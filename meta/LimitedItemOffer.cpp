/*
 * Sells one limited offer and records that it was taken. Create builds the card with only a pack
 * id, Init swaps that for the full catalogue pack, and Buy hands the purchase to IAPManager. When
 * the purchase completes, Grant pays the reward and sets the offer's flag in the save record, the
 * same flag Taken reads to refuse another purchase. Grant and Taken are static, so they also work
 * with no card on screen.
 */
#include "meta/LimitedItemOffer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "meta/PopupLimitedOffer.h"
#include "screens/common/GameUI.h"
#include "screens/home/FormHome.h"

namespace {

// Gives the address of the record's own flag, so Taken reads and Grant writes the same field. A
// type outside the three values gives null, which both callers check.
bool* FlagOf(DataManager::Data& data, LimitedOfferType type) {
    switch (type) {
        case LimitedOfferType::TYPE_1: return &data.isLimitedOffer1;
        case LimitedOfferType::TYPE_2: return &data.isLimitedOffer2;
        case LimitedOfferType::TYPE_3: return &data.isLimitedOffer3;
    }
    return nullptr;
}

// Null when the UI manager, the home form or its popup does not exist; the caller then skips the
// refresh.
PopupLimitedOffer* HomePopup() {
    UIManager* ui = UIManager::Peek();
    FormHome* home = ui ? ui->formHome.get() : nullptr;
    return home ? home->popupLimitedOffer.get() : nullptr;
}

}  // namespace

bool LimitedItemOffer::Taken(LimitedOfferType type) {
    DataManager::Data* data = DataManager::Record();
    bool* flag = data ? FlagOf(*data, type) : nullptr;
    return flag && *flag;
}

// Needs both the save record and the game manager before it changes anything. Only the front
// reward is paid: a pack listing 10 tickets and then 5 silver tickets gives the 10 tickets.
void LimitedItemOffer::Grant(LimitedOfferType type, const IAPPack& pack) {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    // The first reward in its own currency (flight armed and earn event sent by the grant).
    if (!pack.rewards.empty()) game->AddRewardList({pack.rewards.front()}, "ticket_shop");
    data->isPurchaseIAP = true;
    if (bool* flag = FlagOf(*data, type)) *flag = true;
    OfferKit::RouteFliesHome();
}

void LimitedItemOffer::OnEnable() { Init(); }

void LimitedItemOffer::Init() {
    DataHelper* helper = DataHelper::Get();
    // The lookup goes by data.id, so the id has to be set before Init runs. Without a catalogue
    // entry the button is disabled.
    const IAPPack* pack = helper ? helper->GetIapDataByID(data.id) : nullptr;
    if (!pack) {
        if (buyButton) buyButton->interactable = false;
        return;
    }
    data = *pack;
    if (!txtRewardAmount) return;
    // The infinite flag wins over any quantity. Otherwise a first reward of 20 reads "x20", and a
    // pack without rewards leaves the text as it was.
    if (data.isInfiniti)
        txtRewardAmount->SetText(engine::Localization::Get("infinite"));
    else if (!data.rewards.empty())
        txtRewardAmount->SetText("x" + std::to_string(data.rewards.front().quantity));
}

void LimitedItemOffer::Buy() {
    if (Taken(limitedOfferType)) return;
    // The card may be destroyed while the purchase is under way. The callback therefore checks
    // this reference and carries its own copies of the type and pack, so the grant can still be
    // made without the card.
    engine::Ref<LimitedItemOffer> self(this);
    const LimitedOfferType type = limitedOfferType;
    const IAPPack pack = data;
    IAPManager::Ensure()->Buy(data.id, [self, type, pack] {
        if (self)
            self->HandleOnPurchaseComplete();
        else
            Grant(type, pack);
    });
}

void LimitedItemOffer::HandleOnPurchaseComplete() {
    Grant(limitedOfferType, data);
    // The taken offer's button goes at once: no second purchase in the popup's refresh delay.
    if (PopupLimitedOffer* popup = HomePopup()) {
        popup->SetupPopup();
        engine::Ref<PopupLimitedOffer> target(popup);
        // The popup is set up a second time after 0.2 seconds; the reference guards against it
        // being gone by then.
        engine::Tween::DelayedCall(popup, 0.2f, [target] {
            if (target) target->SetupPopup();
        });
    }
}

LimitedItemOffer* LimitedItemOffer::Create(engine::Transform* parent, LimitedOfferType type, const std::string& id,
                                           float y) {
    // The enum starts at 0 and the names at 1: TYPE_2 gives index 2, so "Offer2" and a label
    // formatted with "2".
    const int index = static_cast<int>(type) + 1;
    engine::Image* card = engine::UIFactory::CreateImage(parent, "Offer" + std::to_string(index), {0, y}, {760, 150},
                                                         engine::Color(1, 1, 1, 0.92f), 36);
    card->borderColor = engine::UIStyle::PANEL_BORDER;
    card->borderWidth = 4;
    auto* offer = card->gameObject()->AddComponent<LimitedItemOffer>();
    offer->limitedOfferType = type;
    offer->data.id = id;
    engine::Transform* t = card->transform();
    GameUI::Icon(t, "Icon", "ticket", {-310, 0}, 70, GameUI::TICKET_COLOR);
    offer->txtRewardAmount = GameUI::Number(t, "Amount", "", 50, {-170, 0}, {180, 80}, engine::UIStyle::TEXT_DARK);
    offer->txtPackName = GameUI::Label(t, "Name", "limited_offer_x", 32, {30, 0}, {220, 80}, engine::UIStyle::TEXT_DARK,
                                       false, std::to_string(index));
    offer->buyButton = OfferKit::PriceButton(t, "Buy", id, {250, 0}, {220, 110});
    GameUI::OnClick(offer->buyButton.get(), engine::Ref<LimitedItemOffer>(offer), &LimitedItemOffer::Buy);
    // Runs last because it needs the id, the amount text and the button set above.
    offer->Init();
    return offer;
}
