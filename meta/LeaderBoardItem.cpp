/*
 * Builds one leaderboard row and fills it with a place, a country name and a score. Create lays
 * out the card, stores its child texts and medal disc in the item and leaves them blank. Init then
 * writes the values, and it can run again on the same row because each text it holds is set anew.
 * The isPlayerCard flag chosen in Create decides whether Init may touch the medal.
 */
#include "meta/LeaderBoardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameConfig.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

void LeaderBoardItem::Init(int _stt, const std::string& _countryCode, const std::string& _score, bool) {
    if (!isPlayerCard && imgTop) {
        // Places past 3 hide the medal, so a reused row does not keep an earlier one. Place 2
        // shows it in spriteTops[2], the silver grey.
        imgTop->gameObject()->SetActive(_stt <= 3);
        if (_stt >= 1 && _stt <= 3) imgTop->color = spriteTops[static_cast<size_t>(_stt)];
    }
    if (txtSTT) txtSTT->SetText(std::to_string(_stt));
    // An unknown country code, or no config, leaves the name empty, and that clears whatever the
    // row showed before.
    std::string name;
    if (GameConfig* config = GameConfig::Get()) {
        auto it = config->countryData.find(_countryCode);
        if (it != config->countryData.end()) name = it->second;
    }
    if (txtCountryCode) txtCountryCode->SetText(name);
    if (txtTotalScore) txtTotalScore->SetText(_score);
}

LeaderBoardItem* LeaderBoardItem::Create(engine::Transform* parent, const std::string& name, bool playerCard) {
    engine::Image* row = UIFactory::CreateImage(parent, name, {0, 0}, {780, 96},
                                                playerCard ? UIStyle::ACCENT : Color(1, 1, 1, 0.95f), 28);
    row->borderColor = playerCard ? UIStyle::Darker(UIStyle::ACCENT) : UIStyle::PANEL_BORDER;
    row->borderWidth = 4;
    row->raycastTarget = false;
    auto* item = row->gameObject()->AddComponent<LeaderBoardItem>();
    item->isPlayerCard = playerCard;
    engine::Image* top = UIFactory::CreateImage(row->transform(), "Top", {-330, 0}, {70, 70}, UIStyle::ACCENT, 35);
    top->raycastTarget = false;
    HomeLeastPopupKit::Glyph(top->transform(), "trophy", 34, {0, 0}, UIStyle::TEXT_LIGHT);
    // Hidden until Init gets a place; on the player's card Init skips the medal, so it stays
    // hidden.
    top->gameObject()->SetActive(false);
    item->imgTop = top;
    item->txtSTT = UIFactory::CreateText(row->transform(), "Place", "", 36, {-240, 0}, {90, 60}, UIStyle::TEXT_DARK,
                                         engine::TextAnchor::MiddleCenter, true);
    item->txtCountryCode = UIFactory::CreateText(row->transform(), "Country", "", 36, {20, 0}, {400, 60},
                                                 UIStyle::TEXT_DARK, engine::TextAnchor::MiddleLeft, true);
    item->txtCountryCode->bestFit = true;
    item->txtTotalScore = UIFactory::CreateText(row->transform(), "Score", "", 36, {300, 0}, {160, 60},
                                                UIStyle::TEXT_DARK, engine::TextAnchor::MiddleRight, true);
    return item;
}
