#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The challenge's loss: the revive offer at once (once per attempt), the restart a moment later.
class PopupChallengeLose : public engine::Component {
public:
    static constexpr float RECHALLENGE_DELAY = 1;

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> reviveGO;
    engine::Ref<engine::GameObject> rechalllengeGO;

    void OnEnable() override;
    void ReviveTime();
    void Replay();

    static PopupChallengeLose* Create(engine::Transform* parent);
};
