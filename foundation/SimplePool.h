#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/GameUnit.h"

namespace engine {
class Transform;
}

// Static registry of piece pools, one per PoolType; it outlives scene changes, the pieces do not.
class SimplePool {
public:
    // First-in first-out queue of waiting pieces on a ring that grows only when full, so steady
    // reuse allocates nothing.
    class PieceQueue {
    public:
        explicit PieceQueue(int capacity);
        bool empty() const { return count == 0; }
        int size() const { return static_cast<int>(count); }
        const engine::Ref<GameUnit>& front() const { return items[head]; }
        void pop_front();
        void push_back(engine::Ref<GameUnit> unit);
        bool Contains(const GameUnit* unit) const;
        int CountAlive() const;
        void DropDestroyed();

    private:
        void Grow();
        std::vector<engine::Ref<GameUnit>> items;
        size_t head = 0;
        size_t count = 0;
    };

    class Pool {
    public:
        Pool(GameUnit* templateUnit, int initQty, engine::Transform* root, bool collect);

        GameUnit* Spawn();
        // Activated first, then placed.
        GameUnit* Spawn(engine::Vector3 pos, engine::Quaternion rot);
        void Despawn(GameUnit* obj);
        // Destroys every waiting piece with its object; handed-out pieces stay.
        void Release();
        void Collect();

        bool IsCollect() const { return m_collect; }
        // The live handed-out pieces, oldest first (empty when the pool does not track).
        std::vector<GameUnit*> Active() const;
        // Live waiting pieces plus live tracked pieces.
        int Count() const;
        engine::Transform* Root() const;
        GameUnit* Template() const;
        // A pool whose template or root went with its scene takes the new ones.
        void Adopt(GameUnit* templateUnit, engine::Transform* root);

    private:
        friend class SimplePool;
        void DropDestroyed();
        void Untrack(const GameUnit* obj);

        engine::Ref<engine::Transform> m_sRoot;
        bool m_collect = false;
        PieceQueue m_inactive;
        std::vector<engine::Ref<GameUnit>> m_active;
        engine::Ref<GameUnit> m_template;
    };

    // Builds one template of the resources folder "Pool" under a holder kept across scenes.
    using TemplateBuilder = std::function<GameUnit*(engine::Transform* holder)>;

    // The default holder of pools made on demand.
    static engine::Transform* Root();

    static void Preload(GameUnit* templateUnit, int qty, engine::Transform* parent, bool collect);

    static GameUnit* Spawn(GameUnit* obj);
    static GameUnit* Spawn(GameUnit* obj, engine::Vector3 pos, engine::Quaternion rot);

    template <class T>
    static T* Spawn(GameUnit* obj) {
        return dynamic_cast<T*>(Spawn(obj));
    }
    template <class T>
    static T* Spawn(PoolType poolType) {
        return Spawn<T>(GetPrefabByType(poolType));
    }
    template <class T>
    static T* Spawn(GameUnit* obj, engine::Vector3 pos, engine::Quaternion rot) {
        return dynamic_cast<T*>(Spawn(obj, pos, rot));
    }
    template <class T>
    static T* Spawn(PoolType poolType, engine::Vector3 pos, engine::Quaternion rot) {
        return Spawn<T>(GetPrefabByType(poolType), pos, rot);
    }
    template <class T>
    static T* Spawn(GameUnit* obj, engine::Vector3 localPoint, engine::Quaternion localRot, engine::Transform* parent) {
        return dynamic_cast<T*>(SpawnInParent(obj, localPoint, localRot, parent));
    }
    template <class T>
    static T* Spawn(PoolType poolType, engine::Vector3 localPoint, engine::Quaternion localRot,
                    engine::Transform* parent) {
        return Spawn<T>(GetPrefabByType(poolType), localPoint, localRot, parent);
    }
    template <class T>
    static T* Spawn(GameUnit* obj, engine::Transform* parent) {
        return dynamic_cast<T*>(SpawnInParent(obj, parent));
    }
    template <class T>
    static T* Spawn(PoolType poolType, engine::Transform* parent) {
        return Spawn<T>(GetPrefabByType(poolType), parent);
    }

    static void Despawn(GameUnit* obj);

    // Null (logged) when neither a registration nor the resources provide one.
    static GameUnit* GetPrefabByType(PoolType poolType);

    static std::vector<GameUnit*> GetAllUnitIsActive(GameUnit* obj);
    static std::vector<GameUnit*> GetAllUnitIsActive(PoolType poolType);

    static void Collect(GameUnit* obj);
    static void Collect(PoolType poolType);
    static void CollectAll();

    static void Release(GameUnit* obj);
    static void Release(PoolType poolType);
    static void ReleaseAll();

    // Adds a template builder to the resources folder "Pool"; GetPrefabByType builds them when needed.
    static void AddResource(TemplateBuilder build);
    // The pool of a kind, or null.
    static Pool* GetPool(PoolType poolType);
    // Forgets every pool, registration and resource (tests, shutdown); destroys nothing.
    static void Reset();

private:
    static Pool* InitPool(GameUnit* templateUnit, int qty, engine::Transform* parent, bool collect);
    static bool IsHasPool(GameUnit* obj);
    static Pool* GetPool(GameUnit* obj);
    static GameUnit* SpawnInParent(GameUnit* obj, engine::Vector3 localPoint, engine::Quaternion localRot,
                                   engine::Transform* parent);
    static GameUnit* SpawnInParent(GameUnit* obj, engine::Transform* parent);
    static void LoadResources();

    static inline std::map<PoolType, engine::Ref<GameUnit>> poolTypes;
    static inline std::map<PoolType, std::unique_ptr<Pool>> poolInstance;
    static inline std::set<int> memberInParent;
    static inline engine::Ref<engine::Transform> root;
    static inline std::vector<TemplateBuilder> resources;
    static inline std::vector<engine::Ref<GameUnit>> resourceTemplates;
};
