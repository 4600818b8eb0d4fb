#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The challenge's one-time tutorial: how a screw is moved and when the picture is done.
class PopupChallengeTut : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;

    void OnEnable() override;
    void Close();

    static PopupChallengeTut* Create(engine::Transform* parent);
};
