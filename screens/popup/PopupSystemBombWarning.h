#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

namespace engine {
class Text;
}

// The bomb tutorial's warning, shown over the board.
class PopupSystemBombWarning : public ZumoPlugins::SingletonPopup<PopupSystemBombWarning> {
public:
    engine::Ref<engine::Text> content;
    void Show();
    // The template the built-in popup resource holds.
    static engine::Prefab Template();
};
