#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupRemoveAds : public HomeLeastPopup {
public:
    static PopupRemoveAds* Create(engine::Transform* parent);
};
