#pragma once

#include "screens/game/GameLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// The start-booster panel of step 2; its close starts the count-down.
class PopupStartBooster : public GameLeastPopup {
public:
    void Close() override;
    static PopupStartBooster* Create(engine::Transform* parent);
};
