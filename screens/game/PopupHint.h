#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// The hint picture of the step; the count-down runs while it shows.
class PopupHint : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Image> hintImg;

    void OnEnable() override;
    void Close();

    static PopupHint* Create(engine::Transform* parent);
};
