#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

// The end-of-level points panel, shown over the win or lose popup.
class PopupSystemBattlePassEndGame : public ZumoPlugins::SingletonPopup<PopupSystemBattlePassEndGame> {
public:
    void Show();
    static engine::Prefab Template();
};
