#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupLeaderboard : public HomeLeastPopup {
public:
    void Init();
    static PopupLeaderboard* Create(engine::Transform* parent);
};
