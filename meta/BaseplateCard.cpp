/*
 * Shows one baseplate of the skin shop and lets the player pick it. Setup turns the record's
 * unlock list and current baseplate into a status, and Choose writes a new pick back. The shop's
 * currentBaseplateCard is shared by its cards and names the one to reset when the choice moves.
 * Create leaves the status unset, so Setup must follow it.
 */
#include "meta/BaseplateCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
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

void BaseplateCard::SetStatus(int value) {
    status = value;
    if (lockGO) lockGO->SetActive(value == 0);
    if (choosenFrameGO) choosenFrameGO->SetActive(value == 2);
    if (tickGO) tickGO->SetActive(value == 2);
}

void BaseplateCard::Setup() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    SetStatus(LookCardUI::StatusOf(data->baseplateUnlockStatus, data->currentBaseplate, baseplateID));
    // The chosen card registers itself, so that a later choice can find and reset it.
    if (status == 2 && shop) shop->currentBaseplateCard = this;
}

void BaseplateCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    // Locked and already chosen cards ignore the tap.
    if (status != 1 || !data) return;
    // Must come before currentBaseplateCard is replaced below, or the old card would keep its
    // frame and tick.
    if (shop && shop->currentBaseplateCard && shop->currentBaseplateCard.get() != this)
        shop->currentBaseplateCard->SetStatus(1);
    data->currentBaseplate = baseplateID;
    SetStatus(2);
    if (shop) shop->currentBaseplateCard = this;
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

BaseplateCard* BaseplateCard::Create(engine::Transform* parent, PopupSkin* shop, int id) {
    const GameConfig* config = GameConfig::Get();
    // Filled in by Frame through its last parameter and used further down for choosenFrameGO.
    engine::Image* chosen = nullptr;
    engine::Image* frame = LookCardUI::Frame(parent, "Baseplate" + std::to_string(id), chosen);
    auto* card = frame->gameObject()->AddComponent<BaseplateCard>();
    card->baseplateID = id;
    card->shop = shop;
    engine::Image* plate = engine::UIFactory::CreateImage(frame->transform(), "Plate", {0, 0}, {166, 166},
                                                          engine::Color(0.86f, 0.68f, 0.47f, 1), 26);
    plate->raycastTarget = false;
    if (config && static_cast<size_t>(id) < config->allBaseplateSprs.size())
        plate->SetSprite(config->allBaseplateSprs[static_cast<size_t>(id)]);
    // Checked apart from the sprites because the two lists can differ in length. A missing or null
    // material leaves the plate its default brown.
    if (config && static_cast<size_t>(id) < config->allBaseplateMats.size() &&
        config->allBaseplateMats[static_cast<size_t>(id)])
        plate->color = config->allBaseplateMats[static_cast<size_t>(id)]->color;
    card->choosenFrameGO = chosen->gameObject();
    // Receives the card's two references as arguments for the lock and tick objects that SetStatus
    // switches.
    LookCardUI::LockAndTick(frame, card->lockGO, card->tickGO);
    GameUI::OnClick(frame->gameObject()->AddComponent<engine::Button>(), engine::Ref<BaseplateCard>(card),
                    &BaseplateCard::Choose);
    return card;
}
