#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/GameUnit.h"
#include "foundation/ParticlePool.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

struct PoolAmount {
    PoolAmount() = default;
    PoolAmount(engine::Transform* root, GameUnit* templateUnit, int amount, bool collect);

    engine::Ref<engine::Transform> root;
    engine::Ref<GameUnit> template_;  // `template` is a keyword
    int amount = 0;
    bool collect = false;
};

struct ParticleAmount {
    engine::Ref<engine::Transform> root;
    ParticleType particleType = ParticleType::Hit;
    engine::Ref<engine::ParticleSystem> template_;
    int amount = 0;
};

// Fills the pools of its scene each time it is enabled; existing pools are topped up.
class PoolControler : public engine::Component {
public:
    std::vector<PoolAmount> Pool;
    std::vector<ParticleAmount> Particle;

    void OnEnable() override;
};

// The parent of a pool's spare objects, made once: the scene's PoolControler, else a new object `name`.
engine::Transform* PoolRoot(engine::Ref<engine::Transform>& root, const char* name);
