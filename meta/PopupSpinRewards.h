#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupSpinRewards : public HomeLeastPopup {
public:
    static PopupSpinRewards* Create(engine::Transform* parent);
};
