#pragma once

#include "screens/game/GameLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupChestPrize : public GameLeastPopup {
public:
    static PopupChestPrize* Create(engine::Transform* parent);
};
