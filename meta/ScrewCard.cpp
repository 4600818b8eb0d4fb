/*
 * Shows one screw look in the skin shop and lets the player wear it. Setup derives the status from
 * the saved record, and Choose moves the choice to this card. The cards share
 * shop->currentScrewCard, which is how a newly chosen card finds the one it replaces.
 */
#include "meta/ScrewCard.h"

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
#include "meta/LookCardUI.h"
#include "meta/PopupSkin.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

// Status 0 shows the lock alone, 1 the screw alone, and 2 the screw with its frame and tick.
void ScrewCard::SetStatus(int value) {
    status = value;
    if (screwImg) screwImg->SetActive(value != 0);
    if (lockGO) lockGO->SetActive(value == 0);
    if (choosenFrameGO) choosenFrameGO->SetActive(value == 2);
    if (tickGO) tickGO->SetActive(value == 2);
}

// Create does not set a status, so until this runs the card stays at 0 and ignores taps.
void ScrewCard::Setup() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    SetStatus(LookCardUI::StatusOf(data->screwUnlockStatus, data->currentScrew, screwID));
    if (status == 2 && shop) shop->currentScrewCard = this;
}

void ScrewCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    // Only an unlocked card that is not yet chosen reacts; locked and already chosen ones return
    // without feedback.
    if (status != 1 || !data) return;
    // The previous card drops back to 1 before the shop's reference moves on, as afterwards
    // nothing here would lead to it.
    if (shop && shop->currentScrewCard && shop->currentScrewCard.get() != this) shop->currentScrewCard->SetStatus(1);
    data->currentScrew = screwID;
    SetStatus(2);
    if (shop) shop->currentScrewCard = this;
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

ScrewCard* ScrewCard::Create(engine::Transform* parent, PopupSkin* shop, int id) {
    const GameConfig* config = GameConfig::Get();
    engine::Image* chosen = nullptr;
    engine::Image* frame = LookCardUI::Frame(parent, "Screw" + std::to_string(id), chosen);
    auto* card = frame->gameObject()->AddComponent<ScrewCard>();
    card->screwID = id;
    card->shop = shop;
    engine::Image* plate = engine::UIFactory::CreateImage(frame->transform(), "ScrewImg", {0, 0}, {120, 120});
    plate->raycastTarget = false;
    // A negative id becomes a huge number in the cast and fails this test, leaving the plate
    // without a sprite.
    if (config && static_cast<size_t>(id) < config->screwTypeData.allScrewTypes.size()) {
        const ScrewType& look = config->screwTypeData.allScrewTypes[static_cast<size_t>(id)];
        plate->SetSprite(look.screwSpr);
        plate->color = look.colorPin;
    }
    card->screwImg = plate->gameObject();
    card->choosenFrameGO = chosen->gameObject();
    LookCardUI::LockAndTick(frame, card->lockGO, card->tickGO);
    GameUI::OnClick(frame->gameObject()->AddComponent<engine::Button>(), engine::Ref<ScrewCard>(card),
                    &ScrewCard::Choose);
    return card;
}
