/*
 * Plays particle effects from reusable copies, one ring per template, found by the template's
 * instance id. Preload or the first Play builds a ring through Init; each later Play steps to the
 * next system, and the ring grows when that one is still busy. Templates, holders and systems are
 * held through Refs that turn null when their scene goes, so the rings are purged of dead entries
 * before use. All rings and shortcuts are static and outlive scenes until Release or Reset.
 */
#include "foundation/ParticlePool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PoolControler.h"

namespace {

constexpr int ON_DEMAND_AMOUNT = 10;

}  // namespace

// ---- ParticlePool::Pool

ParticlePool::Pool::Pool(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent)
    : m_sRoot(parent), template_(templateSystem) {
    // A negative quantity is clamped first, because cast to size_t it would ask for an enormous
    // reservation.
    inactive.reserve(static_cast<size_t>(qty > 0 ? qty : 0));
    for (int i = 0; i < qty; ++i)
        if (auto* copy = MakeCopy()) inactive.emplace_back(copy);
}

// Null when the template is gone or its copy carries no particle system; in the second case the
// copy is destroyed so that no stray object stays under the holder.
engine::ParticleSystem* ParticlePool::Pool::MakeCopy() {
    if (!template_) return nullptr;
    engine::GameObject* go = engine::Instantiate(*template_->gameObject(), m_sRoot.get());
    auto* system = go->GetComponent<engine::ParticleSystem>();
    if (!system) {
        engine::Destroy(go);
        return nullptr;
    }
    go->SetActive(true);
    // Stopping comes after activation, so a copy that starts itself when activated still waits
    // idle. Play would otherwise take it for busy and add another copy.
    system->Stop(true);
    return system;
}

void ParticlePool::Pool::DropDestroyed() {
    std::erase_if(inactive, [](const engine::Ref<engine::ParticleSystem>& s) { return !s; });
    // Removal can leave the index past the end of the shortened ring, so it goes back to the
    // start.
    if (index >= static_cast<int>(inactive.size())) index = 0;
}

void ParticlePool::Pool::Revive(int qty, engine::Transform* parent) {
    DropDestroyed();
    if (!m_sRoot) m_sRoot = parent;
    // One surviving system is enough to keep the ring as it is: the quantity counts only when the
    // ring is empty. The old holder is likewise replaced only when it is gone.
    if (!inactive.empty()) return;
    index = 0;
    for (int i = 0; i < qty; ++i)
        if (auto* copy = MakeCopy()) inactive.emplace_back(copy);
}

engine::ParticleSystem* ParticlePool::Pool::At(int position) const {
    if (position < 0 || position >= static_cast<int>(inactive.size())) return nullptr;
    return inactive[static_cast<size_t>(position)].get();
}

void ParticlePool::Pool::Play(engine::Vector3 pos, engine::Quaternion rot) {
    DropDestroyed();  // systems that went with their scene
    if (inactive.empty()) {
        engine::ParticleSystem* first = MakeCopy();
        if (!first) {
            engine::Log::Error("ParticlePool: nothing to play, the template no longer exists");
            return;
        }
        inactive.emplace_back(first);
    }
    // The index moves before it is used. A fresh ring of three therefore plays positions 1, 2, 0,
    // and a ring of one stays at 0.
    index = index + 1 < static_cast<int>(inactive.size()) ? index + 1 : 0;
    engine::ParticleSystem* system = inactive[static_cast<size_t>(index)].get();
    if (system->isPlaying()) {
        if (engine::ParticleSystem* copy = MakeCopy()) {
            // The new copy goes in front of the busy system and the index stays on it. With A, B,
            // C and B busy at 1, the ring becomes A, X, B, C: X plays now and B is tried next. If
            // no copy can be made, the busy system itself is moved and played again.
            inactive.insert(inactive.begin() + index, engine::Ref<engine::ParticleSystem>(copy));
            system = copy;
        }
    }
    system->transform()->SetPositionAndRotation(pos, rot);
    system->Play();
}

void ParticlePool::Pool::Release() {
    for (auto& system : inactive)
        if (system) engine::Destroy(system->gameObject());
    inactive.clear();
    index = 0;
}

// ---- ParticlePool

engine::Transform* ParticlePool::Root() { return PoolRoot(root, "ParticlePool"); }

ParticlePool::Pool* ParticlePool::GetPool(const engine::ParticleSystem* templateSystem) {
    if (!templateSystem) return nullptr;
    auto it = pools.find(templateSystem->GetInstanceID());
    return it == pools.end() ? nullptr : it->second.get();
}

ParticlePool::Pool* ParticlePool::Init(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent) {
    if (!templateSystem) return nullptr;
    if (Pool* existing = GetPool(templateSystem)) {
        existing->Revive(qty, parent);
        return existing;
    }
    // pools of templates that went with their scene can never play again
    std::erase_if(pools, [](const auto& entry) { return !entry.second->template_; });
    // The purge above runs before this reference is taken, so it cannot erase the slot being
    // filled.
    auto& slot = pools[templateSystem->GetInstanceID()];
    slot = std::make_unique<Pool>(templateSystem, qty, parent);
    return slot.get();
}

void ParticlePool::Preload(engine::ParticleSystem* templateSystem, int qty, engine::Transform* parent) {
    Init(templateSystem, qty, parent);
}

void ParticlePool::Play(engine::ParticleSystem* templateSystem, engine::Vector3 pos, engine::Quaternion rot) {
    if (!templateSystem) {
        engine::Log::Error("ParticlePool: play without a template");
        return;
    }
    Pool* pool = GetPool(templateSystem);
    if (!pool) {
        auto* holder = engine::GameObject::Create("VFX_" + templateSystem->gameObject()->name, Root());
        // Init returns null only for a null template, which was turned away above, so the pool can
        // be used without another check.
        pool = Init(templateSystem, ON_DEMAND_AMOUNT, holder->transform());
    }
    pool->Play(pos, rot);
}

void ParticlePool::Play(ParticleType particleType, engine::Vector3 pos, engine::Quaternion rot) {
    auto it = shortcuts.find(particleType);
    if (it == shortcuts.end() || !it->second) {
        engine::Log::Error("ParticlePool: no effect for particle type " + std::to_string(static_cast<int>(particleType)));
        return;
    }
    Play(it->second.get(), pos, rot);
}

void ParticlePool::Release(engine::ParticleSystem* templateSystem) {
    if (!templateSystem) return;
    auto it = pools.find(templateSystem->GetInstanceID());
    // Without a pool the template's own object is destroyed. With one, only the copies go and the
    // template stays.
    if (it == pools.end()) {
        engine::Destroy(templateSystem->gameObject());
        return;
    }
    // The systems must be destroyed before the entry is erased, since dropping the pool alone lets
    // go of the Refs and leaves the objects in the scene.
    it->second->Release();
    pools.erase(it);
}

void ParticlePool::Release(ParticleType particleType) {
    auto it = shortcuts.find(particleType);
    if (it != shortcuts.end() && it->second) Release(it->second.get());
}

void ParticlePool::Shortcut(ParticleType particleType, engine::ParticleSystem* particleSystem) {
    // A null system leaves an earlier shortcut in place instead of clearing it.
    if (particleSystem) shortcuts[particleType] = particleSystem;
}

void ParticlePool::Reset() {
    root.reset();
    shortcuts.clear();
    pools.clear();
}
