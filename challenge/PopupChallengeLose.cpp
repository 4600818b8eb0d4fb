/*
 * Presents the loss and leads on to a revive or a restart. Each showing shuts the board's gate and
 * chooses the buttons from the form's isLoseOnce: a first loss shows the revive at once and the
 * restart after a delay, a later loss only the restart. Revive swaps this popup for the booster
 * popup, which may bring it back and so run OnEnable again.
 */
#include "challenge/PopupChallengeLose.h"

#include "challenge/FormChallenge.h"
#include "challenge/PopupChallengeBooster.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::UIStyle;

namespace {

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void PopupChallengeLose::OnEnable() {
    GameUI::PlayShow(gameObject());
    FormChallenge* form = FormChallenge::Current();
    if (form) form->isBlockPlay = true;
    // Cancels a reveal still pending from an earlier showing. If the popup returned 0.8 seconds
    // after it first opened, the old call could show the restart 0.2 seconds later instead of the
    // full second.
    engine::Tween::Kill(this);
    if (form && form->isLoseOnce) {
        SetOn(reviveGO, false);
        SetOn(rechalllengeGO, true);
        return;
    }
    SetOn(reviveGO, true);
    SetOn(rechalllengeGO, false);
    engine::Ref<PopupChallengeLose> self(this);
    engine::Tween::DelayedCall(this, RECHALLENGE_DELAY, [self] {
        if (self) SetOn(self->rechalllengeGO, true);
    });
}

// Opens the offer rather than granting time; the time is added once the booster popup has been
// paid.
void PopupChallengeLose::ReviveTime() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (popupGO) popupGO->SetActive(false);
    FormChallenge* form = FormChallenge::Current();
    if (!form) return;
    form->OpenPopupChallengeBooster();
    // Lets the booster's Close return here. It may be set after the opening because the booster's
    // OnEnable does not read it.
    if (form->popupChallengeBooster) form->popupChallengeBooster->prevGO = popupGO;
}

// The guard precedes BlockInput, so a tap during a scene change has no effect at all. Input is
// then blocked to keep further taps out while the scene reloads.
void PopupChallengeLose::Replay() {
    UIManager* ui = UIManager::Peek();
    if (ui && ui->IsChangingScene()) return;
    UIManager::BlockInput();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    UIManager::GoToScene(static_cast<int>(Scene::Challenge));
}

PopupChallengeLose* PopupChallengeLose::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengeLose", {880, 980}, "times_up");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengeLose>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();

    engine::Image* clock = engine::UIFactory::CreateImage(panel, "Clock", {0, 250}, {230, 230}, UIStyle::DANGER, 115);
    clock->borderColor = UIStyle::Darker(UIStyle::DANGER, 0.8f);
    clock->borderWidth = 8;
    clock->raycastTarget = false;
    GameUI::Icon(clock->transform(), "Icon", "hourglass", {0, 0}, 120, UIStyle::TEXT_LIGHT);
    GameUI::Label(panel, "Body", "challenge_lose_body", 42, {0, 70}, {760, 90}, UIStyle::TEXT_DARK, false);

    engine::Ref<PopupChallengeLose> self(popup);
    engine::Button* revive = GameUI::Button(panel, "Revive", "challenge_revive_60", {0, -110}, {600, 150}, UIStyle::PRIMARY,
                                            "clock");
    GameUI::OnClick(revive, self, &PopupChallengeLose::ReviveTime);
    // Kept as objects rather than buttons, since OnEnable only switches them on and off.
    popup->reviveGO = revive->gameObject();
    engine::Button* replay = GameUI::Button(panel, "Rechallenge", "challenge_restart", {0, -300}, {600, 150},
                                            UIStyle::HEADER, "replay");
    GameUI::OnClick(replay, self, &PopupChallengeLose::Replay);
    popup->rechalllengeGO = replay->gameObject();
    return popup;
}
