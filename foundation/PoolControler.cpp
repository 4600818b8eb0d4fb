/*
 * Feeds the two static pool classes from the lists set on a scene component, and finds the parent
 * object under which pools keep their spares. Enabling the component runs both lists in order.
 */
#include "foundation/PoolControler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/ParticlePool.h"
#include "foundation/SimplePool.h"

PoolAmount::PoolAmount(engine::Transform* root, GameUnit* templateUnit, int amount, bool collect)
    : root(root), template_(templateUnit), amount(amount), collect(collect) {}

engine::Transform* PoolRoot(engine::Ref<engine::Transform>& root, const char* name) {
    // The caller's Ref serves as the cache. Once its object is destroyed it reads as null and the
    // search runs again.
    if (!root) {
        if (auto* controler = engine::FindObjectOfType<PoolControler>())
            root = controler->transform();
        else
            root = engine::GameObject::Create(name)->transform();
    }
    return root.get();
}

void PoolControler::OnEnable() {
    for (auto& amount : Pool) SimplePool::Preload(amount.template_.get(), amount.amount, amount.root.get(), amount.collect);
    for (auto& amount : Particle) {
        ParticlePool::Preload(amount.template_.get(), amount.amount, amount.root.get());
        // If two entries share a particle type, the later one owns the shortcut, though both pools
        // are filled.
        ParticlePool::Shortcut(amount.particleType, amount.template_.get());
    }
}
