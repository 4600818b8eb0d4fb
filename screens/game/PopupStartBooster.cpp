/*
 * Closing first runs the base popup's own close, then tells the current form, if any, to start its
 * count-down.
 */
#include "screens/game/PopupStartBooster.h"

#include "screens/game/FormGame.h"

void PopupStartBooster::Close() {
    GameLeastPopup::Close();
    if (FormGame* form = FormGame::Current()) form->StartCountAfterPopup();
}

PopupStartBooster* PopupStartBooster::Create(engine::Transform* parent) {
    return Build<PopupStartBooster>(parent, "PopupStartBooster", "hard_level", "hard_level_desc", "bolt", "play");
}
