#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The pause popup of a level step: continue, retry the level, or go home.
class PopupPause : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> hintGO;

    void OnEnable() override;
    void Continue();
    void Close();
    void Retry();
    void BackHome();
    void CloseHint();

    static PopupPause* Create(engine::Transform* parent);
};
