#pragma once

#include "screens/game/GameLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// The level chest after a won level; its continue loads the next level.
class PopupLevelChest : public GameLeastPopup {
public:
    void Close() override;
    static PopupLevelChest* Create(engine::Transform* parent);
};
