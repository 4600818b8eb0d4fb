#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Announces the hard step; closes itself after 2.3 s and starts the step's count-down.
class PopupWarning : public engine::Component {
public:
    static constexpr float LIFETIME = 2.3f;
    engine::Ref<engine::GameObject> popupGO;

    void OnEnable() override;
    void Close();

    static PopupWarning* Create(engine::Transform* parent);

private:
    int showSerial = 0;
};
