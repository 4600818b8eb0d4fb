#include "foundation/PoolControler.h"

#include "engine/core/Transform.h"
#include "foundation/ParticlePool.h"
#include "foundation/SimplePool.h"

PoolAmount::PoolAmount(engine::Transform* root, GameUnit* templateUnit, int amount, bool collect)
    : root(root), template_(templateUnit), amount(amount), collect(collect) {}

void PoolControler::OnEnable() {
    for (auto& amount : Pool) SimplePool::Preload(amount.template_.get(), amount.amount, amount.root.get(), amount.collect);
    for (auto& amount : Particle) {
        ParticlePool::Preload(amount.template_.get(), amount.amount, amount.root.get());
        ParticlePool::Shortcut(amount.particleType, amount.template_.get());
    }
}
