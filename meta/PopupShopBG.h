#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupShopBG : public HomeLeastPopup {
public:
    static PopupShopBG* Create(engine::Transform* parent);
};
