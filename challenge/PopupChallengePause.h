#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The challenge's pause: continue, or go home.
class PopupChallengePause : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;

    void OnEnable() override;
    void Continue();
    void Home();

    static PopupChallengePause* Create(engine::Transform* parent);
};
