/*
 * Fills one competitor's cell by joining two records with the same id: the change record gives the
 * current level, and the roster record gives the starting level, sprite and country. The owner
 * sets isRace first, because it selects both the roster and the goal's level span. Init returns
 * without touching the cell when the data manager or the roster record is missing.
 */
#include "meta/PlayerLiveScore.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/common/LocalizeStringFormatter.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

void PlayerLiveScore::Init(const PlayerRecord& change) {
    DataManager* manager = DataManager::Get();
    if (!manager) return;
    const DataManager::Data& data = manager->dataSaved;
    const PlayerRecord* root = manager->GetDataRoot(change.playerID, isRace);
    if (!root) return;
    if (imgAvatarPlayer && !root->playerSprite.empty()) imgAvatarPlayer->SetSprite(root->playerSprite);
    if (change.playerID == data.userID) {
        if (txtPlayerCountryCode) {
            LocalizeStringFormatter::Attach(txtPlayerCountryCode.get(), "live_score_you");
            txtPlayerCountryCode->SetColor(playTextColor);
        }
        // This comes after the roster sprite was applied, so the player's cell shows the skin
        // selected now, even if it changed since joining.
        LiveEventPopupKit::ShowSkin(imgAvatarPlayer.get(), LiveEventPopupKit::SelectedSkin());
    } else if (txtPlayerCountryCode) {
        txtPlayerCountryCode->SetText(root->playerCountryCode);
    }
    // The goal is counted in levels of the chosen event: a start of 20 and an end of 30 give a
    // span of 10.
    const int span = isRace ? data.raceEndLevel - data.raceStartLevel : data.tourEndLevel - data.tourStartLevel;
    // The start comes from the roster record because PlayerTournament::UpdateFly moves the change
    // record's own start up to its current level. A level below the start counts as no progress.
    const int gained = std::max(0, change.playerLevelCurrent - root->playerLevelStart);
    // The label stops at the goal. Starting at 20 with a span of 10, level 24 reads "4/10" and
    // level 33 reads "10/10".
    if (txtProgress) txtProgress->SetText(std::to_string(std::min(gained, span)) + "/" + std::to_string(span));
    // The span test prevents a division by zero, and the casts keep 4 of 10 from becoming 0 in
    // integer division.
    if (imgFill)
        imgFill->SetFillAmount(gained >= 1 && span > 0 ? static_cast<float>(gained) / static_cast<float>(span) : 0);
}

PlayerLiveScore* PlayerLiveScore::Create(engine::Transform* parent, int index, engine::Vector2 pos) {
    engine::Image* cell =
        UIFactory::CreateImage(parent, "Row" + std::to_string(index), pos, {124, 190}, Color(1, 1, 1, 0.12f), 24);
    cell->raycastTarget = false;
    auto* row = cell->gameObject()->AddComponent<PlayerLiveScore>();
    engine::Image* avatar = UIFactory::CreateImage(cell->transform(), "Avatar", {0, 42}, {84, 84});
    // A default picture, which stays when the roster record has no sprite.
    avatar->SetSprite("screw");
    avatar->raycastTarget = false;
    row->imgAvatarPlayer = avatar;
    row->txtPlayerCountryCode = UIFactory::CreateText(cell->transform(), "Country", "", 28, {0, -18}, {120, 34},
                                                      UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    engine::Image* bar =
        UIFactory::CreateImage(cell->transform(), "Bar", {0, -50}, {104, 18}, Color(0, 0, 0, 0.35f), 9);
    bar->raycastTarget = false;
    engine::Image* fill = UIFactory::CreateImage(bar->transform(), "Fill", {0, 0}, {100, 14}, UIStyle::PRIMARY, 7);
    // The fill amount drives the bar's visible width only for a filled image; it starts at 0 until
    // Init sets it.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    row->imgFill = fill;
    row->txtProgress = UIFactory::CreateText(cell->transform(), "Progress", "", 26, {0, -78}, {120, 32},
                                             UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    return row;
}
