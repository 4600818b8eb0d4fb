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
    const size_t id = static_cast<size_t>(baseplateID);
    const bool unlocked = id < data->baseplateUnlockStatus.size() && data->baseplateUnlockStatus[id];
    if (!unlocked) return SetStatus(0);
    if (data->currentBaseplate != baseplateID) return SetStatus(1);
    SetStatus(2);
    if (shop) shop->currentBaseplateCard = this;
}

void BaseplateCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    if (status != 1 || !data) return;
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
    engine::Image* frame = engine::UIFactory::CreateImage(parent, "Baseplate" + std::to_string(id), {0, 0}, {180, 180},
                                                          engine::Color(1, 1, 1, 0.96f), 32);
    engine::Image* chosen =
        engine::UIFactory::CreateImage(frame->transform(), "Chosen", {0, 0}, {188, 188}, engine::UIStyle::PRIMARY, 34);
    chosen->raycastTarget = false;
    auto* card = frame->gameObject()->AddComponent<BaseplateCard>();
    card->baseplateID = id;
    card->shop = shop;
    engine::Image* plate = engine::UIFactory::CreateImage(frame->transform(), "Plate", {0, 0}, {166, 166},
                                                          engine::Color(0.86f, 0.68f, 0.47f, 1), 26);
    plate->raycastTarget = false;
    if (config && static_cast<size_t>(id) < config->allBaseplateSprs.size())
        plate->SetSprite(config->allBaseplateSprs[static_cast<size_t>(id)]);
    if (config && static_cast<size_t>(id) < config->allBaseplateMats.size() &&
        config->allBaseplateMats[static_cast<size_t>(id)])
        plate->color = config->allBaseplateMats[static_cast<size_t>(id)]->color;
    card->choosenFrameGO = chosen->gameObject();
    engine::Image* veil = engine::UIFactory::CreateImage(frame->transform(), "Lock", {0, 0}, {166, 166},
                                                         engine::Color(0.1f, 0.1f, 0.2f, 0.5f), 26);
    veil->raycastTarget = false;
    GameUI::Icon(veil->transform(), "Icon", "lock", {0, 0}, 60, engine::UIStyle::TEXT_LIGHT);
    card->lockGO = veil->gameObject();
    card->tickGO =
        GameUI::Icon(frame->transform(), "Tick", "check", {55, -55}, 50, engine::UIStyle::TEXT_LIGHT)->gameObject();
    GameUI::OnClick(frame->gameObject()->AddComponent<engine::Button>(), engine::Ref<BaseplateCard>(card),
                    &BaseplateCard::Choose);
    return card;
}
