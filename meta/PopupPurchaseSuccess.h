#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Shown after each granted offer, over every screen; its close flies the granted tokens and starts a
// bought offer spin.
class PopupPurchaseSuccess : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    std::function<void()> afterAction;  // not used

    // Builds the hidden popup on its own kept canvas.
    static PopupPurchaseSuccess* Create();
    void Show();
    void Close();
};
