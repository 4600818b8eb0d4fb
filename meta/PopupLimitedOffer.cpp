/*
 * Shows three limited offers, each with either its buy button or a check mark. Create builds the
 * offers and stores the paired objects; SetupPopup then reads the record's three flags and
 * switches each pair, and does so on every enabling.
 */
#include "meta/PopupLimitedOffer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "meta/LimitedItemOffer.h"
#include "meta/OfferData.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

void PopupLimitedOffer::OnEnable() { SetupPopup(); }

void PopupLimitedOffer::SetupPopup() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const bool taken[] = {data->isLimitedOffer1, data->isLimitedOffer2, data->isLimitedOffer3};
    // Once all three are taken there is nothing left to sell, so the home screen's entry button
    // goes too; one open offer is enough to leave it.
    if (taken[0] && taken[1] && taken[2])
        if (FormHome* home = Home(); home && home->limitedOfferBtn) home->limitedOfferBtn->SetActive(false);
    // Arrays of pointers to the named fields let one loop handle them; their order must match the
    // flags in taken.
    engine::Ref<engine::GameObject>* buys[] = {&buyOffer1Btn, &buyOffer2Btn, &buyOffer3Btn};
    engine::Ref<engine::GameObject>* marks[] = {&completeOffer1, &completeOffer2, &completeOffer3};
    for (int i = 0; i < 3; ++i) {
        if (*buys[i]) (*buys[i])->SetActive(!taken[i]);
        if (*marks[i]) (*marks[i])->SetActive(taken[i]);
    }
}

PopupLimitedOffer* PopupLimitedOffer::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupLimitedOffer>(parent, "PopupLimitedOffer", "limited_offer_title", "limited_offer_body", "fire");
    const OfferData& data = OfferData::Get();
    engine::Ref<engine::GameObject>* buys[] = {&popup->buyOffer1Btn, &popup->buyOffer2Btn, &popup->buyOffer3Btn};
    engine::Ref<engine::GameObject>* marks[] = {&popup->completeOffer1, &popup->completeOffer2, &popup->completeOffer3};
    // The index picks the offer type, the pack and the height together, so their orders have to
    // agree. The offers sit at -60, -220 and -380.
    for (int i = 0; i < 3; ++i) {
        LimitedItemOffer* offer =
            LimitedItemOffer::Create(popup->panel.get(), static_cast<LimitedOfferType>(i),
                                     data.limitedPacks[static_cast<size_t>(i)], -60.0f - 160.0f * i);
        popup->offers.push_back(offer);
        *buys[i] = offer->buyButton->gameObject();
        engine::Text* mark = Glyph(offer->transform(), "check", 64, {250, 0}, UIStyle::PRIMARY);
        // The mark starts hidden and appears only when SetupPopup finds the offer taken.
        mark->gameObject()->SetActive(false);
        *marks[i] = mark->gameObject();
    }
    return popup;
}
