#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupDailySkin : public HomeLeastPopup {
public:
    int screwID = 0;
    void Setup(int screwID);
    static PopupDailySkin* Create(engine::Transform* parent);
};
