#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupStarterPack : public HomeLeastPopup {
public:
    static PopupStarterPack* Create(engine::Transform* parent);
};
