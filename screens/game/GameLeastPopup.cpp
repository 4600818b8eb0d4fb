/*
 * Builds a hidden one-button popup panel and handles its showing and closing. The caller's attach
 * function adds the concrete component to the frame's root, and the button then calls that
 * component's virtual Close. Closing hides the frame and brings back the object stored in prevGO,
 * but leaves the board held, since releasing it is a separate step.
 */
#include "screens/game/GameLeastPopup.h"

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "screens/common/UIFeedback.h"

using engine::UIStyle;

GameLeastPopup* GameLeastPopup::BuildFrame(engine::Transform* parent, const std::string& name,
                                           const std::string& titleTerm, const std::string& bodyTerm,
                                           const std::string& icon, const std::string& buttonTerm,
                                           const std::function<GameLeastPopup*(engine::GameObject* root)>& attach) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, name, {860, 820}, titleTerm);
    GameLeastPopup* popup = attach(frame.root);
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Image* disc = engine::UIFactory::CreateImage(panel, "Picture", {0, 160}, {250, 250},
                                                         engine::Color(0.99f, 0.84f, 0.62f, 1), 125);
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Icon", icon, {0, 0}, 140, UIStyle::HEADER);
    GameUI::Label(panel, "Body", bodyTerm, UIStyle::BODY_SIZE, {0, -60}, {760, 120}, UIStyle::TEXT_DARK, false);
    // The listener keeps a reference it can test, so a press does nothing once the popup is gone.
    engine::Ref<GameLeastPopup> self(popup);
    GameUI::Button(panel, "Continue", buttonTerm, {0, -260}, {520, 150}, UIStyle::PRIMARY)->onClick.AddListener([self] {
        if (self) self->Close();
    });
    frame.root->SetActive(false);
    return popup;
}

void GameLeastPopup::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
}

void GameLeastPopup::Close() {
    UIFeedback::Click();
    if (popupGO) popupGO->SetActive(false);
    if (prevGO) {
        // The link is cleared before the object is shown, so code run by the activation finds no
        // old link and a second Close does not show it again.
        engine::GameObject* back = prevGO.get();
        prevGO.reset();
        back->SetActive(true);
    }
}

void GameLeastPopup::ReleaseBoard() {
    FormGame* form = FormGame::Current();
    // Another popup still holds the board: it lets it go when it closes.
    if (form && form->AnyLevelPopupOpen()) return;
    // The gates open before ResumeGame runs. Without a form only the GamePlay gate is cleared and
    // nothing resumes.
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    if (form) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
}
