#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

// The fire the starting bomb throws: a fireball, then its burst.
class FireballControl : public engine::Component {
public:
    static constexpr float LIFETIME = 3;

    engine::Ref<engine::GameObject> bulletObj;
    engine::Ref<engine::GameObject> explosionObj;
    engine::Ref<engine::AudioSource> lightingSound;

    void OnEnable() override;
    void Explosion();
    // Gives a bare fire object its fireball, burst and sounds (the start-booster panel supplies one).
    static FireballControl* Dress(engine::GameObject& fire);
};
