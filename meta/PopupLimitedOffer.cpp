#include "meta/PopupLimitedOffer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

void PopupLimitedOffer::OnEnable() { SetupPopup(); }

void PopupLimitedOffer::SetupPopup() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const bool taken[] = {data->isLimitedOffer1, data->isLimitedOffer2, data->isLimitedOffer3};
    for (size_t i = 0; i < offerTaken.size() && i < 3; ++i)
        if (offerTaken[i]) offerTaken[i]->SetActive(taken[i]);
    if (taken[0] && taken[1] && taken[2])
        if (FormHome* home = Home(); home && home->limitedOfferBtn) home->limitedOfferBtn->SetActive(false);
}

PopupLimitedOffer* PopupLimitedOffer::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupLimitedOffer>(parent, "PopupLimitedOffer", "limited_offer_title", "limited_offer_body", "fire");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = Row(popup->panel.get(), "Offer" + std::to_string(i + 1), -100.0f - 150.0f * i, "gift",
                                      "limited_offer_x", std::to_string(i + 1), UIStyle::DANGER);
        engine::Text* mark = Glyph(row->transform(), "check", 56, {320, 0}, UIStyle::PRIMARY);
        mark->gameObject()->SetActive(false);
        popup->offerTaken.push_back(mark->gameObject());
    }
    return popup;
}
