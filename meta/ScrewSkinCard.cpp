/*
 * Shows one screw skin in the skin shop and acts on a tap according to its status. Setup works out
 * the status from the unlock list, the player's level and the skin in use; Choose then wears an
 * owned skin, unlocks one whose level is reached, or opens the popup that shows the target. Cards
 * share shop->currentScrewSkinCard, so at a change of skin the previous card can be set back to
 * unlocked.
 */
#include "meta/ScrewSkinCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/OfferKit.h"
#include "meta/PopupDailySkin.h"
#include "meta/PopupSkin.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"

// The veil covers both 0 and 1, and 1 adds the unlock icon on top. Status 2 shows none of the
// three marks, 3 only the tick.
void ScrewSkinCard::SetStatus(int value) {
    status = value;
    if (lockGO) lockGO->SetActive(value == 0 || value == 1);
    if (unlockableGO) unlockableGO->SetActive(value == 1);
    if (tickGO) tickGO->SetActive(value == 3);
}

void ScrewSkinCard::Setup() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // A negative id is clamped to 0, since the cast would otherwise turn it into a huge index. An
    // id beyond the end of the list counts as not unlocked.
    const size_t id = static_cast<size_t>(std::max(0, screwID));
    const bool unlocked = id < data->screwSkinUnlockStatus.size() && data->screwSkinUnlockStatus[id];
    if (!unlocked) {
        // With a target of 20, level 19 gives 0 and level 20 gives 1. A target of 0 or less stays
        // at 0 whatever the level.
        SetStatus(screwLevelTarget <= 0 || data->level < screwLevelTarget ? 0 : 1);
    } else if (data->currentScrewSkin != screwID) {
        SetStatus(2);
    } else {
        SetStatus(3);
        if (shop) shop->currentScrewSkinCard = this;
    }
}

void ScrewSkinCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    FormHome* home = HomeLeastPopupKit::Home();
    if (!data || !config) return;
    // The old card has to be reset before the shop's reference is replaced. The check against this
    // keeps a card from demoting itself.
    auto becomeCurrent = [this] {
        if (shop && shop->currentScrewSkinCard && shop->currentScrewSkinCard.get() != this)
            shop->currentScrewSkinCard->SetStatus(2);
        SetStatus(3);
        if (shop) shop->currentScrewSkinCard = this;
    };
    switch (status) {
        case 2:
            becomeCurrent();
            // Saved before SetupBasic runs, so whatever the home form reads from the record there
            // is already the new skin.
            data->currentScrewSkin = screwID;
            if (home) home->SetupBasic();
            UIFeedback::Click();
            UIFeedback::Vibrate();
            break;
        case 1: {
            // A refused unlock leaves here, before the card, the skin in use or the backend report
            // is touched.
            if (!OfferKit::Unlock(data->screwSkinUnlockStatus, screwID, config->screwDataScript.allScrewSkin.size(),
                                  "screw skin"))
                return;
            becomeCurrent();
            data->currentScrewSkin = screwID;
            // The reported id counts from 1, so screwID 4 is sent as "skin_5". With no backend
            // present the report is skipped and the unlock stands.
            if (BackendManager* backend = BackendManager::Peek())
                backend->shop("skin_" + std::to_string(screwID + 1), "skin", "level_unlock");
            if (home) {
                // The shop is noted as prevGo before it hides and the daily skin popup opens. This
                // happens only if that popup already exists.
                if (home->popupDailySkin && shop) home->popupDailySkin->prevGo = shop->gameObject();
                if (shop) shop->Hide();
                home->OpenPopupDailySkin(screwID);
                home->SetupBasic();
            }
            break;
        }
        case 0:
            // A locked card changes no saved data; it only passes its target level and text on to
            // the popup.
            if (home) home->OpenPopupSkinTarget(screwID, screwLevelTarget, targetText);
            break;
        default: break;
    }
}

ScrewSkinCard* ScrewSkinCard::Create(engine::Transform* parent, PopupSkin* shop, int screwID, int levelTarget,
                                     const std::string& targetText) {
    const GameConfig* config = GameConfig::Get();
    engine::Image* cell = engine::UIFactory::CreateImage(parent, "Skin" + std::to_string(screwID), {0, 0}, {160, 160},
                                                         engine::Color(1, 1, 1, 0.96f), 30);
    cell->borderColor = engine::UIStyle::PANEL_BORDER;
    cell->borderWidth = 5;
    auto* card = cell->gameObject()->AddComponent<ScrewSkinCard>();
    card->screwID = screwID;
    card->screwLevelTarget = levelTarget;
    card->targetText = targetText;
    card->shop = shop;
    if (config) {
        const ScrewSkinData& skin = config->GetScrewData(screwID);
        engine::Image* screw = engine::UIFactory::CreateImage(cell->transform(), "Screw", {0, 0}, {100, 100});
        screw->SetSprite(skin.screwSpr);
        screw->color = skin.balloonColor;
        screw->raycastTarget = false;
    }
    engine::Image* veil = engine::UIFactory::CreateImage(cell->transform(), "Lock", {0, 0}, {160, 160},
                                                         engine::Color(0.1f, 0.1f, 0.2f, 0.45f), 30);
    // The veil lies over the whole cell, so it must let taps through to the button on the cell
    // beneath.
    veil->raycastTarget = false;
    GameUI::Icon(veil->transform(), "Icon", "lock", {0, 0}, 60, engine::UIStyle::TEXT_LIGHT);
    card->lockGO = veil->gameObject();
    card->unlockableGO =
        GameUI::Icon(cell->transform(), "Unlockable", "unlock", {50, 50}, 44, engine::UIStyle::ACCENT)->gameObject();
    card->tickGO =
        GameUI::Icon(cell->transform(), "Tick", "check", {50, -50}, 44, engine::UIStyle::PRIMARY)->gameObject();
    auto* button = cell->gameObject()->AddComponent<engine::Button>();
    GameUI::OnClick(button, engine::Ref<ScrewSkinCard>(card), &ScrewSkinCard::Choose);
    // Starts as locked so that the unlock and tick icons are hidden until Setup has read the
    // record.
    card->SetStatus(0);
    return card;
}
