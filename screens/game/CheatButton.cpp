/*
 * Shows the button only while a config exists with isMkt set, and passes its press to the current
 * screen.
 */
#include "screens/game/CheatButton.h"

#include "engine/core/GameObject.h"
#include "foundation/GameConfig.h"
#include "screens/game/FormGame.h"

void CheatButton::Start() {
    GameConfig* config = GameConfig::Peek();
    gameObject()->SetActive(config && config->isMkt);
}

void CheatButton::Toggle() {
    if (FormGame* form = FormGame::Current()) form->TogglePopupCheat();
}
