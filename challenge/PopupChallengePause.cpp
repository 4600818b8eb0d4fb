/*
 * Shows the pause choices over a game that the form has already paused. The popup does not stop
 * the clock itself: Continue has the form reopen the gate and resume the countdown, while Home
 * leaves both stopped and changes scene.
 */
#include "challenge/PopupChallengePause.h"

#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

void PopupChallengePause::OnEnable() { GameUI::PlayShow(gameObject()); }

void PopupChallengePause::Continue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // Without a live form there is nothing to resume, but the popup still closes.
    if (FormChallenge* form = FormChallenge::Current()) form->ResumeGame();
    if (popupGO) popupGO->SetActive(false);
}

// Does nothing while a scene change is under way, so a double tap loads once. Input is blocked
// only after that check.
void PopupChallengePause::Home() {
    UIManager* ui = UIManager::Peek();
    if (ui && ui->IsChangingScene()) return;
    UIManager::BlockInput();
    UIFeedback::Click();
    UIFeedback::Vibrate();
    UIManager::GoToScene(static_cast<int>(Scene::Home));
}

// Stays hidden until the form's OpenPopupPause activates it through popupGO.
PopupChallengePause* PopupChallengePause::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengePause", {860, 760}, "pause");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengePause>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupChallengePause> self(popup);
    GameUI::Label(panel, "Body", "challenge_pause_body", 42, {0, 190}, {760, 90}, engine::UIStyle::TEXT_DARK, false);
    GameUI::OnClick(GameUI::Button(panel, "Continue", "resume", {0, 30}, {580, 150}, engine::UIStyle::PRIMARY, "play"),
                    self, &PopupChallengePause::Continue);
    GameUI::OnClick(GameUI::Button(panel, "Home", "home", {0, -160}, {580, 150}, engine::UIStyle::DANGER, "home"), self,
                    &PopupChallengePause::Home);
    return popup;
}
