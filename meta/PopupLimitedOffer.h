#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PopupLimitedOffer : public HomeLeastPopup {
public:
    std::vector<engine::Ref<engine::GameObject>> offerTaken;  // one mark per offer
    void OnEnable() override;
    void SetupPopup();
    static PopupLimitedOffer* Create(engine::Transform* parent);
};
