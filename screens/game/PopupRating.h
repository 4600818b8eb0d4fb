#pragma once

#include "screens/game/GameLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupRating : public GameLeastPopup {
public:
    void Close() override;
    static PopupRating* Create(engine::Transform* parent);
};
