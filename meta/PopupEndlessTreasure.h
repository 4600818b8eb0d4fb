#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// The endless treasure's chain of rewards, opened by its home button.
class PopupEndlessTreasure : public HomeLeastPopup {
public:
    static PopupEndlessTreasure* Create(engine::Transform* parent);
};
