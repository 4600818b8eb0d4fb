/*
 * Places one competitor on the race track and moves it up as its level rises. Init takes the id,
 * levels and skin from the roster record and sets the height; UpdateFly then compares later change
 * records with levelCurrent and animates the difference. Init has to come first, since it sets the
 * id, goal and step height the climb uses. A climb that reaches the goal is reported to the popup
 * when its animation ends.
 */
#include "meta/PlayerRace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PopupRace.h"

using namespace LiveEventPopupKit;

// Looks the record up by id at each call instead of keeping a pointer into the save data; true
// selects the race roster. The result can be null.
PlayerRecord* PlayerRace::Root() const {
    DataManager* data = DataManager::Get();
    return data ? data->GetDataRoot(dataRoot, true) : nullptr;
}

void PlayerRace::Init(PlayerRecord& record, float flyPerLevelValue) {
    GameConfig* config = GameConfig::Get();
    dataRoot = record.playerID;
    lvStart = record.playerLevelStart;
    // The goal lies at least one level above the start, even with no config or a configured length
    // of 0.
    lvComplete = lvStart + (config ? std::max(1, config->raceLevelToWin) : 1);
    levelCurrent = record.playerLevelCurrent;
    flyPerLevel = flyPerLevelValue;
    if (txtCountryCode) txtCountryCode->SetText(record.playerCountryCode);
    if (player) {
        engine::Vector2 pos = player->anchoredPosition();
        // Measured from placedY, not from the present height, so a repeated Init does not add up.
        // Three levels gained at 40 per level give placedY + 120.
        pos.y = placedY + flyPerLevel * static_cast<float>(record.playerLevelCurrent - record.playerLevelStart);
        player->SetAnchoredPosition(pos);
    }
    // The player wears the chosen skin; an opponent keeps the one its record holds, else draws one.
    ScrewSkinData skin =
        isPlayer ? SelectedSkin() : (!record.anim.anim.empty() ? record.anim : SkinAt(DrawSkinIndex()));
    if (!CanApply(skin)) skin = SkinAt(0);
    ApplySkin(record, skin);
}

void PlayerRace::ApplySkin(PlayerRecord& record, const ScrewSkinData& skin) {
    if (countryText) countryText->SetColor(skin.balloonColor);
    if (balloonImg) balloonImg->color = skin.balloonColor;
    ShowSkin(screwSkinAnim.get(), skin);
    // Written back to the roster record, so a skin drawn for an opponent is found again at the
    // next Init.
    record.anim = skin;
    record.playerSprite = skin.screwSpr;
}

void PlayerRace::OnEnable() {
    if (!isPlayer) return;
    PlayerRecord* record = Root();
    if (!record) return;
    ApplySkin(*record, SelectedSkin());
    if (const DataManager::Data* data = DataManager::Record())
        if (txtCountryCode) txtCountryCode->SetText(data->countryCode);
}

void PlayerRace::UpdateFly(const PlayerRecord& change) {
    if (change.playerLevelCurrent <= levelCurrent) return;
    // The climb is cut at the goal while levelCurrent takes the full level. With a goal of 15, a
    // step from 13 to 18 climbs 2 levels; once past the goal the difference is negative and the
    // clamp below makes it 0.
    const int steps = std::min(lvComplete - levelCurrent, change.playerLevelCurrent - levelCurrent);
    levelCurrent = change.playerLevelCurrent;
    // Stored before the animation, so the new level does not depend on the climb finishing.
    if (PlayerRecord* root = Root()) root->playerLevelCurrent = levelCurrent;
    if (!player) return;
    const float target = player->anchoredPosition().y + flyPerLevel * static_cast<float>(std::max(0, steps));
    engine::UITween::AnchorPosY(player.get(), target, 1.5f).OnComplete([this] {
        if (PlayerRecord* root = Root()) root->playerLevelCurrent = levelCurrent;
        if (levelCurrent >= lvComplete && popup) popup->ProcessWinRace(dataRoot, isPlayer);
    });
}
