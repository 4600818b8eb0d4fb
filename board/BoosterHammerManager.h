#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Makes the hammer of the hammer booster and flies it over the board.
class BoosterHammerManager : public engine::Component {
public:
    static inline engine::Ref<BoosterHammerManager> Intance;
    static constexpr float STRIKE_Y = 0.6f;

    engine::Ref<engine::GameObject> hammerObj;

    void Awake() override;
    void OnDestroy() override;
    // The hammer made for this use.
    engine::GameObject* ShowBoosterHammer();
    // The manager of the scene, made with its hammer template when the scene has none.
    static BoosterHammerManager* Ensure();
    static engine::GameObject* MakeHammer(engine::Transform* parent);
};
