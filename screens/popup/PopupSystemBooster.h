/*
 * Shows booster information in a singleton popup whose prefab PopupRootBase registers by default.
 */
#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

namespace engine {
class Text;
}

class PopupSystemBooster : public ZumoPlugins::SingletonPopup<PopupSystemBooster> {
public:
    engine::Ref<engine::Text> content;
    void Show();
    static engine::Prefab Template();
};
