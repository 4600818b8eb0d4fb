#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

namespace engine {
class Text;
}

// The pass popup in its tablet layout (wider rows, smaller panels).
class PopupSystemBattlePassTablet : public ZumoPlugins::SingletonPopup<PopupSystemBattlePassTablet> {
public:
    engine::Ref<engine::Text> content;
    void Show();
    static engine::Prefab Template();
};
