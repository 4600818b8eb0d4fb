#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class LimitedItemOffer;

// The three limited offers of the running window; each can be taken once.
class PopupLimitedOffer : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> buyOffer1Btn, buyOffer2Btn, buyOffer3Btn;
    engine::Ref<engine::GameObject> completeOffer1, completeOffer2, completeOffer3;
    std::vector<engine::Ref<LimitedItemOffer>> offers;

    void OnEnable() override;
    void SetupPopup();
    static PopupLimitedOffer* Create(engine::Transform* parent);
};
