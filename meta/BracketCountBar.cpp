/*
 * Fills and builds one row of the bracket ranking. Create lays out two badges on the same spot, a
 * crown and a number, and Setup shows one of them according to the rank. Setup can be called again
 * on the same bar, since it sets both badges each time.
 */
#include "meta/BracketCountBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PopupBracketCount.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

// The rank counts from zero: 0 to 2 get the crown, and rank 3 is the first to show a number, "4".
void BracketCountBar::Setup(int rank, const BracketPlayerRecord& playerRecord) {
    if (bracketText) bracketText->SetText(std::to_string(playerRecord.lastBracketCount));
    LiveEventPopupKit::ShowSkin(profileImage.get(), LiveEventPopupKit::SkinAt(playerRecord.skinId));
    if (countryName) countryName->SetText(playerRecord.playerCountryCode);
    const bool top = rank < 3;
    if (topRankGO) topRankGO->SetActive(top);
    if (normalRankGO) normalRankGO->SetActive(!top);
    // A top bar keeps its old number text, which stays unseen because it lies inside the hidden
    // badge.
    if (!top && rankText) rankText->SetText(std::to_string(rank + 1));
}

// isPlayer changes only the bar's colour. The texts stay empty until Setup fills them.
BracketCountBar* BracketCountBar::Create(engine::Transform* parent, const std::string& name, bool isPlayer) {
    engine::Image* bar = UIFactory::CreateImage(parent, name, {0, 0}, {760, 130},
                                                isPlayer ? UIStyle::ACCENT : Color(1, 1, 1, 0.95f), 30);
    bar->borderColor = UIStyle::PANEL_BORDER;
    bar->borderWidth = 4;
    bar->raycastTarget = false;
    auto* item = bar->gameObject()->AddComponent<BracketCountBar>();
    engine::Image* top = UIFactory::CreateImage(bar->transform(), "TopRank", {-320, 0}, {80, 80}, UIStyle::HEADER, 40);
    top->raycastTarget = false;
    HomeLeastPopupKit::Glyph(top->transform(), "crown", 36, {0, 0}, UIStyle::TEXT_LIGHT);
    item->topRankGO = top->gameObject();
    item->topRankImg = top;
    // Same position and size as the crown badge, so the row does not shift when Setup swaps them.
    engine::Image* normal =
        UIFactory::CreateImage(bar->transform(), "NormalRank", {-320, 0}, {80, 80}, UIStyle::SECONDARY, 40);
    normal->raycastTarget = false;
    item->normalRankGO = normal->gameObject();
    // Made a child of the number badge, so switching that badge off hides the text with it.
    item->rankText = UIFactory::CreateText(normal->transform(), "Rank", "", 34, {0, 0}, {76, 60}, UIStyle::TEXT_LIGHT,
                                           engine::TextAnchor::MiddleCenter, true);
    engine::Image* portrait = UIFactory::CreateImage(bar->transform(), "Profile", {-210, 0}, {90, 90});
    // A first picture for the portrait, shown until Setup applies the player's skin.
    portrait->SetSprite("screw");
    portrait->raycastTarget = false;
    item->profileImage = portrait;
    item->countryName = UIFactory::CreateText(bar->transform(), "Country", "", 36, {-20, 0}, {220, 60},
                                              UIStyle::TEXT_DARK, engine::TextAnchor::MiddleLeft, true);
    item->bracketText = UIFactory::CreateText(bar->transform(), "Count", "", 44, {280, 0}, {160, 70},
                                              UIStyle::TEXT_DARK, engine::TextAnchor::MiddleRight, true);
    return item;
}
