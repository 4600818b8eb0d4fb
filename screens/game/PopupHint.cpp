#include "screens/game/PopupHint.h"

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

void PopupHint::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = true;
}

void PopupHint::Close() {
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    if (FormGame* form = FormGame::Current()) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
    if (popupGO) popupGO->SetActive(false);
    UIFeedback::Click();
}

PopupHint* PopupHint::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupHint", {900, 1100}, "hint");
    auto* popup = frame.root->AddComponent<PopupHint>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Image* picture = engine::UIFactory::CreateImage(panel, "HintImg", {0, 60}, {720, 640},
                                                            engine::Color(0.29f, 0.42f, 0.47f, 1), 32);
    picture->raycastTarget = false;
    popup->hintImg = picture;
    GameUI::Icon(picture->transform(), "Icon", "hint", {0, 0}, 200, engine::UIStyle::ACCENT);
    engine::Ref<PopupHint> self(popup);
    GameUI::Button(panel, "Close", "ok", {0, -420}, {420, 140}, engine::UIStyle::PRIMARY)->onClick.AddListener([self] {
        if (self) self->Close();
    });
    frame.root->SetActive(false);
    return popup;
}
