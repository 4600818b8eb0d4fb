#include "screens/game/PopupWarning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"

void PopupWarning::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    int serial = ++showSerial;
    engine::Ref<PopupWarning> self(this);
    engine::Tween::DelayedCall(this, LIFETIME, [self, serial] {
        if (self && self->showSerial == serial) self->Close();
    });
}

void PopupWarning::Close() {
    if (!popupGO || !popupGO->activeSelf()) return;
    popupGO->SetActive(false);
    // Another popup may have opened over the board meanwhile (the skip-ads offer): the count-down
    // then starts paused and the gate stays closed until that popup lets the board go.
    if (FormGame* form = FormGame::Current()) form->StartCountAfterPopup();
}

PopupWarning* PopupWarning::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupWarning", {860, 620}, "hard_level");
    auto* popup = frame.root->AddComponent<PopupWarning>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    GameUI::Icon(panel, "Skull", "fire", {0, 90}, 170, engine::UIStyle::DANGER);
    GameUI::Label(panel, "Desc", "hard_level_desc", engine::UIStyle::BODY_SIZE, {0, -140}, {760, 140},
                  engine::UIStyle::TEXT_DARK, false);
    frame.root->SetActive(false);
    return popup;
}
