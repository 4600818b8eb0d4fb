#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

enum class ParticleType { Hit = 0 };

// Static pools of particle effects, keyed by template; each pool is a ring of systems.
class ParticlePool {
public:
    class Pool {
    public:
        Pool(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent);
        void Play(engine::Vector3 pos, engine::Quaternion rot);
        // Destroys every system of the ring with its object.
        void Release();
        int Count() const { return static_cast<int>(inactive.size()); }
        int Index() const { return index; }
        engine::ParticleSystem* At(int position) const;
        // A pool whose systems all went with their scene is filled again under the new holder.
        void Revive(int qty, engine::Transform* parent);

    private:
        friend class ParticlePool;
        engine::ParticleSystem* MakeCopy();
        void DropDestroyed();

        engine::Ref<engine::Transform> m_sRoot;
        std::vector<engine::Ref<engine::ParticleSystem>> inactive;
        engine::Ref<engine::ParticleSystem> template_;  // `template` is a keyword
        int index = 0;
    };

    static engine::Transform* Root();
    static void Preload(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent);
    static void Play(engine::ParticleSystem* templateSystem, engine::Vector3 pos, engine::Quaternion rot);
    static void Play(ParticleType particleType, engine::Vector3 pos, engine::Quaternion rot);
    static void Release(engine::ParticleSystem* templateSystem);
    static void Release(ParticleType particleType);
    // A later shortcut for the same kind replaces the earlier one.
    static void Shortcut(ParticleType particleType, engine::ParticleSystem* particleSystem);

    // The pool of a template, or null.
    static Pool* GetPool(const engine::ParticleSystem* templateSystem);
    // Forgets every pool and shortcut (tests, shutdown); destroys nothing.
    static void Reset();

private:
    static Pool* Init(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent);

    static inline engine::Ref<engine::Transform> root;
    static inline std::map<ParticleType, engine::Ref<engine::ParticleSystem>> shortcuts;
    static inline std::map<int, std::unique_ptr<Pool>> pools;
};
