/*
 * Connects the board to the game screen and the popup framework by filling one seam and four
 * static hooks. The hooks look up their target at call time, so they can be plugged before a level
 * exists. Without a level the hammer hooks do nothing.
 */
#include "app/BoardBoostersLink.h"

#include "board/IBombWarningPopup.h"
#include "board/ItemBoomController.h"
#include "board/Level.h"
#include "engine/core/GameObject.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupBoosterUI.h"
#include "foundation/Seam.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupSystemBombWarning.h"

namespace {

struct BombWarning : IBombWarningPopup {
    bool ShowBombWarning() override {
        // A false result tells the caller that no popup was created and nothing was shown.
        auto* popup = ZumoPlugins::InGamePopupController::CreateNewInstance<PopupSystemBombWarning>();
        if (!popup) return false;
        popup->Show();
        return true;
    }
};

}  // namespace

void PlugBoardBoosters() {
    // Static because the seam is given its address, which must stay valid after this function
    // returns.
    static BombWarning bombWarning;
    Seam<IBombWarningPopup>::Plug(&bombWarning);
    PopupBooster::userBoosterHammer = [] {
        if (Level::Instance) Level::Instance->UserBoosterHammer();
    };
    PopupBoosterUI::checkHammer = [](engine::GameObject* fireWoods) {
        if (Level::Instance) Level::Instance->CheckHammer(fireWoods);
    };
    FormGame::bombTypeOf = [](engine::GameObject* bomb) {
        // A null object and one without an ItemBoomController both give 0.
        auto* item = bomb ? bomb->GetComponent<ItemBoomController>() : nullptr;
        return item ? static_cast<int>(item->GetBoomType()) : 0;
    };
    FormGame::reviveBombItem = [](engine::GameObject* boomItem, int amount) {
        if (auto* bomb = boomItem ? boomItem->GetComponent<ItemBoomController>() : nullptr)
            bomb->Revive(static_cast<float>(amount));
    };
}
