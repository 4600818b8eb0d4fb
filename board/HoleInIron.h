#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// The hole sprite put on a plate over each of its pins.
class HoleInIron : public engine::Component {
public:
    engine::Ref<engine::Transform> trans;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void SetParent(engine::Transform* parent);
    void SetOrderInLayer(int layer);
    void SetScale(float x, float y);
    void SetRotation();
    std::unique_ptr<engine::Component> Clone() const override;
};
