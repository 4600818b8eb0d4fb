/*
 * Builds a background card and keeps its look in step with the save record. Setup derives the
 * status from the record, and Choose moves the selection to this card. The cards of one shop share
 * its currentBgCard, which lets a new choice reset the old card without searching the others.
 * Create only builds and wires the parts, so Setup has to run before the card shows its real
 * status.
 */
#include "meta/BackgroundCard.h"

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
#include "foundation/UIManager.h"
#include "meta/PopupSkin.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

void BackgroundCard::SetStatus(int value) {
    status = value;
    // The veil follows the purchase method: a locked DAILY card shows the calendar and a locked
    // ADS card the video icon. A card with any other method shows neither.
    if (lockGO) lockGO->SetActive(value == 0 && purchaseMethod == BgPurchaseMethod::DAILY);
    if (lockAdsGO) lockAdsGO->SetActive(value == 0 && purchaseMethod == BgPurchaseMethod::ADS);
    if (choosenFrameGO) choosenFrameGO->SetActive(value == 2);
    if (tickGO) tickGO->SetActive(value == 2);
}

void BackgroundCard::Setup() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const size_t id = static_cast<size_t>(bgId);
    // An id past the end of the list reads as locked, for example id 7 with five entries. A
    // negative id turns into a huge size_t and fails the same test.
    const bool unlocked = id < data->backgroundSkinUnlockStatus.size() && data->backgroundSkinUnlockStatus[id];
    // A FREE background can be selected without an unlock flag.
    if (!unlocked) return SetStatus(purchaseMethod == BgPurchaseMethod::FREE ? 1 : 0);
    if (data->currentBackgroundSkin != bgId) return SetStatus(1);
    SetStatus(2);
    if (shop) shop->currentBgCard = this;
}

void BackgroundCard::Choose() {
    DataManager::Data* data = DataManager::Record();
    // Only an unlocked card that is not yet chosen reacts, so a tap on a locked or already chosen
    // card does nothing.
    if (status != 1 || !data) return;
    // The previous card is reset while currentBgCard still points to it. The comparison keeps a
    // card from resetting itself.
    if (shop && shop->currentBgCard && shop->currentBgCard.get() != this) shop->currentBgCard->SetStatus(1);
    data->currentBackgroundSkin = bgId;
    SetStatus(2);
    // Called once the record holds the new id, so the background is set up after the choice is
    // stored.
    if (UIManager* ui = UIManager::Peek()) ui->SetupBackground();
    if (shop) shop->currentBgCard = this;
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

BackgroundCard* BackgroundCard::Create(engine::Transform* parent, PopupSkin* shop, int id) {
    const GameConfig* config = GameConfig::Get();
    engine::Image* frame = engine::UIFactory::CreateImage(parent, "Background" + std::to_string(id), {0, 0}, {180, 240},
                                                          engine::Color(1, 1, 1, 0.96f), 28);
    // Ten units larger than the frame each way, which leaves a rim of 5 on each side.
    engine::Image* chosen =
        engine::UIFactory::CreateImage(frame->transform(), "Chosen", {0, 0}, {190, 250}, engine::UIStyle::PRIMARY, 30);
    // The decorations ignore raycasts so that taps reach the button on the frame.
    chosen->raycastTarget = false;
    auto* card = frame->gameObject()->AddComponent<BackgroundCard>();
    card->bgId = id;
    card->shop = shop;
    engine::Image* picture =
        engine::UIFactory::CreateImage(frame->transform(), "Picture", {0, 0}, {166, 226}, engine::Color::white(), 24);
    picture->raycastTarget = false;
    // An id outside the config keeps the defaults: method FREE and a white picture.
    if (config && static_cast<size_t>(id) < config->bgDataScript.allBgSkins.size()) {
        const BgSkinData& bg = config->bgDataScript.allBgSkins[static_cast<size_t>(id)];
        card->purchaseMethod = bg.purchaseMethod;
        picture->color = bg.colorBG;
    }
    card->choosenFrameGO = chosen->gameObject();
    auto veil = [&](const char* name, const char* icon) {
        engine::Image* v = engine::UIFactory::CreateImage(frame->transform(), name, {0, 0}, {166, 226},
                                                          engine::Color(0.1f, 0.1f, 0.2f, 0.5f), 24);
        v->raycastTarget = false;
        GameUI::Icon(v->transform(), "Icon", icon, {0, 0}, 60, engine::UIStyle::TEXT_LIGHT);
        return v->gameObject();
    };
    card->lockGO = veil("Lock", "calendar");
    card->lockAdsGO = veil("LockAds", "video");
    card->tickGO =
        GameUI::Icon(frame->transform(), "Tick", "check", {55, -85}, 50, engine::UIStyle::PRIMARY)->gameObject();
    GameUI::OnClick(frame->gameObject()->AddComponent<engine::Button>(), engine::Ref<BackgroundCard>(card),
                    &BackgroundCard::Choose);
    return card;
}
