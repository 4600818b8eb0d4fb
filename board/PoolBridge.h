#pragma once

// The object pools of the foundation (GameUnit, PoolType, SimplePool). Until the foundation ships
// them, a minimal stand-in with the same names serves the board: templates registered by Preload,
// pieces copied from them on demand, returned pieces queued for reuse.
#if __has_include("foundation/SimplePool.h")
#include "foundation/SimplePool.h"
#if __has_include("foundation/GameUnit.h")
#include "foundation/GameUnit.h"
#endif
#else
#define PLANKORA_BOARD_POOL_STAND_IN 1

#include <deque>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

enum class PoolType { None = 0, Screw = 5, Hole = 6, Lock = 10, Key = 15, AdsHole = 20, IceScrew = 21 };

class GameUnit : public engine::Component {
public:
    PoolType poolType = PoolType::None;
    engine::Transform* TF();
    void Awake() override {}

private:
    engine::Ref<engine::Transform> tf;
};

class SimplePool {
public:
    static void Preload(GameUnit* templateUnit, int qty, engine::Transform* parent, bool collect);
    static GameUnit* Spawn(PoolType poolType, engine::Vector3 pos, engine::Quaternion rot);
    template <class T>
    static T* Spawn(PoolType poolType, engine::Vector3 pos, engine::Quaternion rot) {
        return dynamic_cast<T*>(Spawn(poolType, pos, rot));
    }
    static void Despawn(GameUnit* unit);
    static void Reset();

private:
    struct Pool {
        engine::Ref<GameUnit> templateUnit;
        engine::Ref<engine::Transform> root;
        std::deque<engine::Ref<GameUnit>> inactive;
    };
    static inline std::map<PoolType, Pool> pools;
};
#endif
