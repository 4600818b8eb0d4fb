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
#include "meta/PopupSkin.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

void ScrewCard::SetStatus(int value) {
    status = value;
    if (screwImg) screwImg->SetActive(value != 0);
    if (lockGO) lockGO->SetActive(value == 0);
    if (choosenFrameGO) choosenFrameGO->SetActive(value == 2);
    if (tickGO) tickGO->SetActive(value == 2);
}

void ScrewCard::Setup() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const size_t id = static_cast<size_t>(screwID);
    const bool unlocked = id < data->screwUnlockStatus.size() && data->screwUnlockStatus[id];
    if (!unlocked) return SetStatus(0);
    if (data->currentScrew != screwID) return SetStatus(1);
    SetStatus(2);
    if (shop) shop->currentScrewCard = this;
}

void ScrewCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    if (status != 1 || !data) return;
    if (shop && shop->currentScrewCard && shop->currentScrewCard.get() != this) shop->currentScrewCard->SetStatus(1);
    data->currentScrew = screwID;
    SetStatus(2);
    if (shop) shop->currentScrewCard = this;
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

ScrewCard* ScrewCard::Create(engine::Transform* parent, PopupSkin* shop, int id) {
    const GameConfig* config = GameConfig::Get();
    engine::Image* frame = engine::UIFactory::CreateImage(parent, "Screw" + std::to_string(id), {0, 0}, {180, 180},
                                                          engine::Color(1, 1, 1, 0.96f), 32);
    engine::Image* chosen =
        engine::UIFactory::CreateImage(frame->transform(), "Chosen", {0, 0}, {188, 188}, engine::UIStyle::PRIMARY, 34);
    chosen->raycastTarget = false;
    auto* card = frame->gameObject()->AddComponent<ScrewCard>();
    card->screwID = id;
    card->shop = shop;
    engine::Image* plate = engine::UIFactory::CreateImage(frame->transform(), "ScrewImg", {0, 0}, {120, 120});
    plate->raycastTarget = false;
    if (config && static_cast<size_t>(id) < config->screwTypeData.allScrewTypes.size()) {
        const ScrewType& look = config->screwTypeData.allScrewTypes[static_cast<size_t>(id)];
        plate->SetSprite(look.screwSpr);
        plate->color = look.colorPin;
    }
    card->screwImg = plate->gameObject();
    card->choosenFrameGO = chosen->gameObject();
    engine::Image* veil = engine::UIFactory::CreateImage(frame->transform(), "Lock", {0, 0}, {166, 166},
                                                         engine::Color(0.1f, 0.1f, 0.2f, 0.5f), 26);
    veil->raycastTarget = false;
    GameUI::Icon(veil->transform(), "Icon", "lock", {0, 0}, 60, engine::UIStyle::TEXT_LIGHT);
    card->lockGO = veil->gameObject();
    card->tickGO =
        GameUI::Icon(frame->transform(), "Tick", "check", {55, -55}, 50, engine::UIStyle::TEXT_LIGHT)->gameObject();
    GameUI::OnClick(frame->gameObject()->AddComponent<engine::Button>(), engine::Ref<ScrewCard>(card),
                    &ScrewCard::Choose);
    return card;
}
