/*
 * Runs one card in a queue of treasures where only the card in slot 0 can be claimed. A claim,
 * free or after a purchase, hands the card's data to the popup, plays the closing animation and
 * then raises OnTreasureClaim. Each waiting card hears that event and moves one slot forward, and
 * the one arriving at slot 0 unlocks its button. Create builds the card, and Init must follow once
 * to fill it and subscribe it to the event.
 */
#include "meta/TreasureEndless.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITween.h"
#include "foundation/GameManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "meta/PopupEndlessTreasure.h"
#include "meta/RewardUnitShow.h"
#include "screens/common/GameUI.h"

TreasureEndless* TreasureEndless::Create(engine::Transform* parent, int slot) {
    engine::Image* card = engine::UIFactory::CreateImage(parent, "Treasure", PopupEndlessTreasure::SlotPosition(slot),
                                                         {240, 300}, engine::Color(1, 1, 1, 0.96f), 30);
    card->borderColor = engine::UIStyle::PANEL_BORDER;
    card->borderWidth = 5;
    auto* treasure = card->gameObject()->AddComponent<TreasureEndless>();
    // The id is the card's current place in the queue, not a fixed identity: it falls by one with
    // each move.
    treasure->id = slot;
    engine::Transform* t = card->transform();
    GameUI::Icon(t, "Chest", "gift", {0, 95}, 70, engine::UIStyle::HEADER);
    treasure->transRewardContainer = engine::UIFactory::CreateRect(t, "Rewards", {0, 0}, {220, 150})->transform();
    engine::Ref<TreasureEndless> self(treasure);
    treasure->buttonClaim = GameUI::Button(t, "Claim", "claim", {0, -105}, {200, 80}, engine::UIStyle::PRIMARY);
    GameUI::OnClick(treasure->buttonClaim.get(), self, &TreasureEndless::ClaimReward);
    treasure->imgLock = GameUI::Icon(t, "Lock", "lock", {80, 110}, 50, engine::UIStyle::TEXT_DARK)->gameObject();
    treasure->imgCheck = GameUI::Icon(t, "Check", "check", {0, 0}, 120, engine::UIStyle::PRIMARY)->gameObject();
    treasure->imgCheck->SetActive(false);
    return treasure;
}

// Meant to run once per card, because each call adds reward rows and another listener. Rows start
// at 45 and step down by 48, so three rewards sit at 45, -3 and -51.
void TreasureEndless::Init(const TreasureData& _data) {
    data = _data;
    float y = 45;
    for (const RewardUnit& reward : data.rewards) {
        RewardUnitShow::Create(transRewardContainer.get(), y)->Init(reward);
        y -= 48;
    }
    // A paid card swaps the claim button for a price button in the same spot; its purchase still
    // ends in ClaimReward.
    if (data.isIAP) {
        buttonClaim->gameObject()->SetActive(false);
        buttonOffer = OfferKit::PriceButton(transform(), "Offer", data.idPack, {0, -105}, {200, 80});
        GameUI::OnClick(buttonOffer.get(), engine::Ref<TreasureEndless>(this), &TreasureEndless::Buy);
    }
    if (id == 0) {
        if (imgLock) imgLock->SetActive(false);
    } else {
        LockButton();
    }
    engine::Ref<TreasureEndless> self(this);
    // The handle is kept so that OnDestroy can take the card off this static event, which outlives
    // it.
    listener_ = GameManager::OnTreasureClaim.AddListener([self](int claimed) {
        if (self) self->OnATreasureClaimed(claimed);
    });
}

void TreasureEndless::OnDestroy() {
    if (listener_ >= 0) GameManager::OnTreasureClaim.RemoveListener(listener_);
}

// Affects only whether the buttons react; the lock icon is switched separately by the callers.
void TreasureEndless::LockButton() {
    if (buttonClaim) buttonClaim->interactable = false;
    if (buttonOffer) buttonOffer->interactable = false;
}

void TreasureEndless::UnlockButton() {
    if (buttonClaim) buttonClaim->interactable = true;
    if (buttonOffer) buttonOffer->interactable = true;
}

void TreasureEndless::HideButton(float _f) {
    for (engine::Button* button : {buttonClaim.get(), buttonOffer.get()})
        if (button) engine::Tween::Scale(button->transform(), 0.0f, _f);
}

void TreasureEndless::Buy() {
    if (claimed_ || id != 0) return;
    engine::Ref<TreasureEndless> self(this);
    // The pack id is copied so that a purchase completing after the card is gone can still be
    // granted through the popup's static method.
    const std::string pack = data.idPack;
    IAPManager::Ensure()->Buy(pack, [self, pack] {
        if (self)
            self->ClaimReward();
        else
            PopupEndlessTreasure::GrantOffer(pack);
    });
}

void TreasureEndless::ClaimReward() {
    // Once, from the front only; locked at once so a second tap during the animation claims nothing.
    if (claimed_ || id != 0) return;
    claimed_ = true;
    LockButton();
    PopupEndlessTreasure* popup = PopupEndlessTreasure::instance.get();
    // Handed over before the animations start, so the claim itself does not depend on the card
    // surviving them.
    if (popup) popup->OnFrontClaimed(data);
    HideButton(0.35f);
    engine::Ref<TreasureEndless> self(this);
    // The buttons shrink for 0.35 s, then the check mark shows for 0.3 s, so the card starts to
    // vanish and the queue moves about 0.65 s after the claim.
    engine::Tween::DelayedCall(this, 0.35f, [self] {
        if (!self) return;
        if (self->imgCheck) self->imgCheck->SetActive(true);
        engine::Tween::DelayedCall(self.get(), 0.3f, [self] {
            if (!self) return;
            self->HideTreasure();
            GameManager::OnTreasureClaim.Invoke(self->id);
        });
    });
}

// Shrinks the card for 0.5 s, asks the popup for a new treasure, and destroys the object another
// 0.5 s later. Both callbacks check their reference first, as the popup may have taken the card
// down by then.
void TreasureEndless::HideTreasure() {
    engine::Ref<TreasureEndless> self(this);
    engine::Tween::Scale(transform(), 0.0f, 0.5f).OnComplete([self] {
        if (!self) return;
        if (PopupEndlessTreasure* popup = PopupEndlessTreasure::instance.get()) popup->ActiveGenTreasure();
        engine::Ref<engine::GameObject> go(self->gameObject());
        engine::Tween::DelayedCall(self.get(), 0.5f, [go] {
            if (go) engine::Destroy(go.get());
        });
    });
}

void TreasureEndless::OnATreasureClaimed(int _id) {
    // The claimed card hears its own event too and must stay put; a card already in front has no
    // slot to move to.
    if (_id == id || id <= 0 || claimed_) return;
    ActiveMove();
}

void TreasureEndless::ActiveMove() {
    // Lowered first, because the slide below and the test for the front both use the new slot. A
    // card at 2 slides to slot 1 and stays locked; a card at 1 goes on to unlock.
    id -= 1;
    if (auto* rect = engine::RectTransform::Of(transform()))
        engine::UITween::AnchorPos(rect, PopupEndlessTreasure::SlotPosition(id), 0.5f);
    LockButton();
    if (imgLock) imgLock->SetActive(true);
    if (id != 0) return;
    UnlockButton();
    engine::Ref<TreasureEndless> self(this);
    // The button already works during the slide, while the lock icon stays until the 0.5 s move is
    // over.
    engine::Tween::DelayedCall(this, 0.5f, [self] {
        if (!self || !self->imgLock) return;
        engine::Tween::Scale(self->imgLock->transform(), 1.4f, 0.2f);
        self->imgLock->SetActive(false);
    });
}
