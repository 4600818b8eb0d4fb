/*
 * Keeps one queue of inactive units per pool type, compiled when PLANKORA_BOARD_POOL_STAND_IN is
 * defined. Preload must come first for a type, as it registers the template that Spawn copies when
 * the queue runs dry. Despawn deactivates a unit and queues it for reuse.
 */
#include "board/PoolBridge.h"

#ifdef PLANKORA_BOARD_POOL_STAND_IN

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

engine::Transform* GameUnit::TF() {
    if (!tf) tf = transform();
    return tf.get();
}

void SimplePool::Preload(GameUnit* templateUnit, int qty, engine::Transform* parent, bool) {
    if (!templateUnit) {
        engine::Log::Error(std::string(parent ? parent->name() : "") + " : IS EMPTY!!!");
        return;
    }
    Pool& pool = pools[templateUnit->poolType];
    pool.templateUnit = templateUnit;
    pool.root = parent;
    // Dead references would otherwise count towards qty, which is a total: with 3 units waiting
    // and qty 5, two are made.
    std::erase_if(pool.inactive, [](const engine::Ref<GameUnit>& u) { return !u; });
    while (static_cast<int>(pool.inactive.size()) < qty) {
        engine::GameObject* copy = engine::Instantiate(*templateUnit->gameObject(), parent);
        copy->SetActive(false);
        pool.inactive.emplace_back(copy->GetComponent<GameUnit>());
    }
}

GameUnit* SimplePool::Spawn(PoolType poolType, engine::Vector3 pos, engine::Quaternion rot) {
    auto it = pools.find(poolType);
    if (it == pools.end() || !it->second.templateUnit) {
        engine::Log::Error("Pool: no template for pool type " + std::to_string(static_cast<int>(poolType)));
        return nullptr;
    }
    Pool& pool = it->second;
    GameUnit* unit = nullptr;
    // Queued units may have been destroyed meanwhile, so empty references are dropped until a live
    // one turns up.
    while (!pool.inactive.empty() && !unit) {
        unit = pool.inactive.front().get();
        pool.inactive.pop_front();
    }
    if (!unit) {
        engine::GameObject* copy = engine::Instantiate(*pool.templateUnit->gameObject(), pool.root.get());
        unit = copy->GetComponent<GameUnit>();
    }
    if (!unit) return nullptr;
    unit->gameObject()->SetActive(true);
    unit->transform()->SetPositionAndRotation(pos, rot);
    return unit;
}

void SimplePool::Despawn(GameUnit* unit) {
    // The active check keeps a unit despawned twice from being queued twice and handed to two
    // owners.
    if (!unit || !unit->gameObject()->activeSelf()) return;
    auto it = pools.find(unit->poolType);
    if (it == pools.end()) {
        engine::Destroy(unit->gameObject());
        return;
    }
    unit->gameObject()->SetActive(false);
    it->second.inactive.emplace_back(unit);
}

void SimplePool::Reset() { pools.clear(); }

#endif
