/*
 * Declares the help popup as a singleton kind with its own prefab template.
 */
#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

// The battle pass's help popup.
class PopupSystemBattlePassInfo : public ZumoPlugins::SingletonPopup<PopupSystemBattlePassInfo> {
public:
    void Show();
    static engine::Prefab Template();
};
