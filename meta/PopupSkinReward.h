#pragma once

#include "engine/core/Component.h"

// The skin-reward popup's component: it holds no state and does nothing at start or per frame.
class PopupSkinReward : public engine::Component {
public:
    void Start() override;
    void Update() override;
};
