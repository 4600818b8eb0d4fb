#pragma once

#include "screens/game/GameLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// The skip-ads offer of the game screen.
class PopupSkipAds : public GameLeastPopup {
public:
    void Close() override;
    static PopupSkipAds* Create(engine::Transform* parent);
};
