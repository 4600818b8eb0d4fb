/*
 * Places one competitor's balloon in the tournament and lets it rise with its level. Init reads
 * the roster record and the popup's goal, and UpdateFly turns a higher change record into a climb,
 * a new level label and a save. When the climb ends, the change record's start is moved up and a
 * reached goal is reported to the popup. The popup reference and placedY must be set before Init,
 * which derives the goal and height from them.
 */
#include "meta/PlayerTournament.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PopupTournament.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using namespace LiveEventPopupKit;

// False selects the tournament roster. The record is looked up at each call and can be null.
PlayerRecord* PlayerTournament::Root() const {
    DataManager* data = DataManager::Get();
    return data ? data->GetDataRoot(dataRoot, false) : nullptr;
}

void PlayerTournament::Init(PlayerRecord& record, float flyPerLevelValue) {
    dataRoot = record.playerID;
    lvStart = record.playerLevelStart;
    // Without a popup the goal falls back to one level above the start.
    lvComplete = lvStart + (popup ? popup->levelTowin : 1);
    flyPerLevel = flyPerLevelValue;
    if (txtCountryCode) txtCountryCode->SetText(record.playerCountryCode);
    // The label counts levels gained, not the level itself: start 20 and current 23 show 3.
    if (txtCurrentLevel) txtCurrentLevel->SetText(std::to_string(record.playerLevelCurrent - record.playerLevelStart));
    levelCurrent = record.playerLevelCurrent;
    if (player) {
        engine::Vector2 pos = player->anchoredPosition();
        pos.y = placedY + flyPerLevel * static_cast<float>(record.playerLevelCurrent - record.playerLevelStart);
        player->SetAnchoredPosition(pos);
    }
    ScrewSkinData skin =
        isPlayer ? SelectedSkin() : (!record.anim.anim.empty() ? record.anim : SkinAt(DrawSkinIndex()));
    // Entry 0 stands in for a skin that CanApply rejects, so the record below is given the skin in
    // use.
    if (!CanApply(skin)) skin = SkinAt(0);
    ApplySkin(record, skin);
}

void PlayerTournament::ApplySkin(PlayerRecord& record, const ScrewSkinData& skin) {
    ShowSkin(playerImg.get(), skin);
    ShowSkin(screwSkinAnim.get(), skin);
    if (balloonImg) balloonImg->color = skin.balloonColor;
    if (countryText) countryText->SetColor(skin.balloonColor);
    record.playerSprite = skin.screwSpr;
    record.anim = skin;
}

// The player may have chosen another skin while the popup was closed; opponents keep theirs.
void PlayerTournament::OnEnable() {
    if (!isPlayer) return;
    if (PlayerRecord* record = Root()) ApplySkin(*record, SelectedSkin());
}

void PlayerTournament::UpdateFly(const PlayerRecord& change) {
    // An equal or lower level is ignored, so passing the same change record twice moves the
    // balloon once.
    if (change.playerLevelCurrent <= levelCurrent) return;
    // With a goal of 25, going from 22 to 24 climbs 2 levels and going from 24 to 28 climbs 1.
    const int steps = std::min(lvComplete - levelCurrent, change.playerLevelCurrent - levelCurrent);
    levelCurrent = change.playerLevelCurrent;
    if (PlayerRecord* root = Root()) root->playerLevelCurrent = levelCurrent;
    if (txtCurrentLevel) txtCurrentLevel->SetText(std::to_string(levelCurrent - lvStart));
    // Saved after the roster level was updated and before the climb starts, so the progress is
    // kept if the popup closes midway.
    if (DataManager* data = DataManager::Get()) data->SaveData();
    if (!player) return;
    const float target = player->anchoredPosition().y + flyPerLevel * static_cast<float>(std::max(0, steps));
    engine::UITween::AnchorPosY(player.get(), target, 1.5f).OnComplete([this] {
        // The opponent may advance again at the next generated step.
        if (DataManager* data = DataManager::Get())
            if (PlayerRecord* moved = data->GetDataChange(dataRoot, false))
                moved->playerLevelStart = moved->playerLevelCurrent;
        // A level beyond the goal wins as well, since levelCurrent is not cut to it.
        if (levelCurrent >= lvComplete && popup) popup->ProcessWinTour(dataRoot, isPlayer);
    });
}

void PlayerTournament::FinishTour() {
    if (FormHome* home = HomeLeastPopupKit::Home()) home->FinishTournament(true);
}
