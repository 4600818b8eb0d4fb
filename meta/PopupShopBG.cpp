/*
 * Lists the background cards in a three-column grid, one per configured background, and sets each
 * one up again every time the popup is enabled.
 */
#include "meta/PopupShopBG.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameConfig.h"
#include "meta/BackgroundCard.h"
#include "screens/common/UIFeedback.h"

void PopupShopBG::OnEnable() {
    for (auto& card : allBgCards)
        if (card) card->Setup();
}

void PopupShopBG::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Hide();
}

PopupShopBG* PopupShopBG::Create(engine::Transform* parent, PopupSkin* skinShop) {
    auto* popup = Build<PopupShopBG>(parent, "PopupShopBg", "background_shop_title", "background_shop_body", "magic");
    if (engine::Transform* badge = popup->panel->Find("Badge")) badge->gameObject()->SetActive(false);
    const GameConfig* config = GameConfig::Get();
    // Without a GameConfig the shop is built with no cards.
    const size_t count = config ? config->bgDataScript.allBgSkins.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        BackgroundCard* card = BackgroundCard::Create(popup->panel.get(), skinShop, static_cast<int>(i));
        // Three cards per row, 210 apart, and 280 between rows: card 4 is in the second row's
        // middle at x 0, y -300.
        const float x = -210.0f + 210.0f * static_cast<float>(i % 3);
        const float y = -20.0f - 280.0f * static_cast<float>(i / 3);
        engine::RectTransform::Of(card->transform())->SetAnchoredPosition({x, y});
        popup->allBgCards.push_back(card);
    }
    return popup;
}
