/*
 * Exercises two kinds of pool on a headless engine. The first part drives an instance pool that
 * keeps idle copies in a queue and handed-out ones in an active list, following copies between the
 * two. The rest drives the static particle pools, where each effect template maps to a ring of
 * systems whose index moves on with every play, either directly or through a component that
 * prepares pools when it is enabled. Later tests load scenes to see what happens to a ring whose
 * systems are destroyed while its template is kept.
 */
#include <memory>
#include <vector>

#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/MiniPool.h"
#include "foundation/ParticlePool.h"
#include "foundation/PoolControler.h"

namespace {

// Notes where it stood when it was switched on.
class Marker : public engine::Component {
public:
    engine::Vector3 enabledAt;
    int enables = 0;
    void OnEnable() override {
        // Reading the position inside the enable callback is what reveals the order: a copy
        // enabled before it was placed would record its old position here.
        enabledAt = transform()->position();
        ++enables;
    }
    // A clone starts from default fields, so a copy's enable count covers its own activations and
    // not the template's.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Marker>(); }
};

engine::ParticleSystem* MakeEffect(const char* name) {
    auto* go = engine::GameObject::Create(name);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->bursts = {engine::ParticleBurst{0, 4}};
    // Both bounds are equal, so the lifetime is a fixed half second with no random spread.
    system->startLifetime = engine::Vector2(0.5f, 0.5f);
    return system;
}

}  // namespace

TEST_F(PoolsTest, MiniPoolHandsOutQueuedCopiesFirstAndPlacesBeforeEnabling) {
    auto* tmpl = engine::GameObject::Create("token")->AddComponent<Marker>();
    engine::Transform* parent = engine::GameObject::Create("tokens")->transform();
    MiniPool<Marker> pool;
    pool.OnInit(tmpl, 2, parent);
    ASSERT_EQ(pool.pools.size(), 2u);
    for (auto& copy : pool.pools) EXPECT_FALSE(copy->gameObject()->activeSelf());
    // Taken before the first spawn, because spawning removes the front copy from the queue.
    Marker* firstQueued = pool.pools.front().get();

    Marker* a = pool.Spawn(engine::Vector3(3, 2, 0), engine::Quaternion::identity());
    EXPECT_EQ(a, firstQueued);
    EXPECT_EQ(a->enabledAt, engine::Vector3(3, 2, 0));
    Marker* b = pool.Spawn();
    Marker* c = pool.Spawn();  // the queue is empty: a new copy under the parent
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform()->parent(), parent);
    EXPECT_EQ(pool.listActives.size(), 3u);

    pool.Despawn(b);
    // Recorded after the first despawn, so the second one has to leave both the queue size and
    // this count unchanged. Queueing b twice would let two later spawns hand out the same copy.
    int enables = b->enables;
    pool.Despawn(b);  // already inactive: nothing
    EXPECT_EQ(pool.pools.size(), 1u);
    EXPECT_EQ(b->enables, enables);

    c->gameObject()->SetActive(false);  // switched off by someone else
    // At this point a and c are in the active list and b is in the queue. Collecting moves both
    // back, including c, which is already inactive, so the queue grows from 1 to 3.
    pool.Collect();
    EXPECT_TRUE(pool.listActives.empty());
    EXPECT_EQ(pool.pools.size(), 3u);

    std::vector<engine::Ref<engine::GameObject>> copies{a->gameObject(), b->gameObject(), c->gameObject()};
    // One copy is out and two are queued when the pool is released, so the release has to destroy
    // copies from both places.
    pool.Spawn();
    pool.Release();
    Frames(1);
    // A Ref tests false once its object is destroyed, so the loop can check copies whose raw
    // pointers must no longer be used.
    for (auto& go : copies) EXPECT_FALSE(go);
    EXPECT_TRUE(pool.pools.empty());
    EXPECT_TRUE(pool.listActives.empty());
}

TEST_F(PoolsTest, MiniPoolQueuesTheCopiesOfAnInactiveTemplate) {
    auto* tmpl = engine::GameObject::Create("token")->AddComponent<Marker>();
    // Copies of an inactive template are idle from the start, so they must reach the queue without
    // an active-to-inactive switch, and the spawn has to turn the copy on itself.
    tmpl->gameObject()->SetActive(false);
    MiniPool<Marker> pool;
    pool.OnInit(tmpl, 3, engine::GameObject::Create("tokens")->transform());
    ASSERT_EQ(pool.pools.size(), 3u);
    Marker* queued = pool.pools.front().get();
    EXPECT_EQ(pool.Spawn(), queued);
    EXPECT_TRUE(queued->gameObject()->activeSelf());
    EXPECT_EQ(pool.pools.size(), 2u);
}

TEST_F(PoolsTest, ParticleRingStartsAtTheSecondSystemAndGrowsWhenTheNextStillPlays) {
    engine::ParticleSystem* effect = MakeEffect("hit");
    engine::Transform* holder = engine::GameObject::Create("vfx")->transform();
    ParticlePool::Preload(effect, 10, holder);
    ParticlePool::Pool* pool = ParticlePool::GetPool(effect);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(pool->At(i)->isPlaying());

    std::vector<engine::ParticleSystem*> used;
    // No frame runs between these plays, so no system finishes. The index moves on before each
    // play: plays 1 to 9 use systems 1 to 9, and the tenth wraps round to system 0.
    for (int i = 0; i < 10; ++i) {
        ParticlePool::Play(effect, engine::Vector3(static_cast<float>(i), 0, 0), engine::Quaternion::identity());
        used.push_back(pool->At(pool->Index()));
    }
    EXPECT_EQ(pool->Index(), 0);
    EXPECT_EQ(used.front()->transform()->position(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(pool->Count(), 10);
    EXPECT_EQ(used.back(), pool->At(0));  // the tenth play uses the first system

    // every system still plays: the next play puts a fresh copy into the ring
    ParticlePool::Play(effect, engine::Vector3(5, 5, 0), engine::Quaternion::identity());
    // The next slot after 0 is 1, and its system is still playing. The ring therefore grows from
    // 10 to 11 with the new copy at index 1, instead of cutting off a running effect.
    EXPECT_EQ(pool->Count(), 11);
    EXPECT_EQ(pool->Index(), 1);
    EXPECT_TRUE(pool->At(1)->isPlaying());
    EXPECT_EQ(pool->At(1)->transform()->position(), engine::Vector3(5, 5, 0));
}

TEST_F(PoolsTest, ParticleShortcutsPlayByKindAndReleaseByKind) {
    engine::ParticleSystem* effect = MakeEffect("hit");
    auto* go = engine::GameObject::Create("PoolControler");
    // The object is inactive while the component is added and its rows are filled, because
    // enabling it is what prepares the pools from those rows.
    go->SetActive(false);
    auto* controler = go->AddComponent<PoolControler>();
    ParticleAmount row;
    row.root = engine::GameObject::Create("hits")->transform();
    row.particleType = ParticleType::Hit;
    row.template_ = effect;
    row.amount = 3;
    controler->Particle.push_back(row);
    go->SetActive(true);

    ParticlePool::Play(ParticleType::Hit, engine::Vector3(1, 2, 0), engine::Quaternion::identity());
    ParticlePool::Pool* pool = ParticlePool::GetPool(effect);
    ASSERT_NE(pool, nullptr);
    // The count is the row's 3 and not the 10 of a pool made on demand, which shows that the play
    // by kind reached the prepared pool.
    EXPECT_EQ(pool->Count(), 3);
    EXPECT_TRUE(pool->At(1)->isPlaying());

    go->SetActive(false);
    go->SetActive(true);  // the second enable keeps the pool and the shortcut
    EXPECT_EQ(ParticlePool::GetPool(effect), pool);

    // The references are gathered before the release, since the pool pointer must not be used once
    // its pool is gone.
    std::vector<engine::Ref<engine::GameObject>> systems;
    for (int i = 0; i < pool->Count(); ++i) systems.emplace_back(pool->At(i)->gameObject());
    ParticlePool::Release(ParticleType::Hit);
    Frames(1);
    EXPECT_EQ(ParticlePool::GetPool(effect), nullptr);
    for (auto& system : systems) EXPECT_FALSE(system);
}

TEST_F(PoolsTest, ParticlePoolMadeOnDemandAndRefilledAfterItsSystemsWentWithTheScene) {
    engine::ParticleSystem* effect = MakeEffect("spark");
    // The template outlives the scene load, but the pooled systems do not. That leaves a pool
    // whose key is still valid while its ring has lost its contents.
    engine::DontDestroyOnLoad(effect->gameObject());
    // Nothing was preloaded for this effect, so the play itself makes the pool with 10 systems,
    // under a holder named after the effect.
    ParticlePool::Play(effect, engine::Vector3(0, 0, 0), engine::Quaternion::identity());
    ParticlePool::Pool* pool = ParticlePool::GetPool(effect);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), 10);
    EXPECT_EQ(pool->At(0)->transform()->parent()->name(), "VFX_spark");
    EXPECT_EQ(pool->At(0)->transform()->parent()->parent()->name(), "ParticlePool");

    engine::SceneManager::Register(1, "Next", [] {});
    engine::SceneManager::LoadScene(1);
    Frames(1);
    ParticlePool::Play(effect, engine::Vector3(1, 0, 0), engine::Quaternion::identity());
    // The pool object survives the load, but its dead systems are dropped and a single new one is
    // made for this play, so it sits at index 0 rather than 1.
    ASSERT_EQ(pool->Count(), 1);
    EXPECT_TRUE(pool->At(0)->isPlaying());
}

TEST_F(PoolsTest, AKeptEffectIsPreparedAgainWhenTheNextSceneEnablesItsControler) {
    engine::ParticleSystem* effect = MakeEffect("hit");
    engine::DontDestroyOnLoad(effect->gameObject());
    // Each build assigns this again, so after the second load it refers to the new scene's holder
    // and the parent check below cannot pass with the old one.
    engine::Ref<engine::Transform> holder;
    auto build = [&] {
        auto* go = engine::GameObject::Create("PoolControler");
        go->SetActive(false);
        holder = engine::GameObject::Create("hits")->transform();
        // The row keeps its default particle type, which has to be Hit for the play by kind at the
        // end to reach this effect.
        ParticleAmount row;
        row.root = holder.get();
        row.template_ = effect;
        row.amount = 4;
        go->AddComponent<PoolControler>()->Particle.push_back(row);
        go->SetActive(true);
    };
    engine::SceneManager::Register(1, "First", build);
    engine::SceneManager::Register(2, "Second", build);
    engine::SceneManager::LoadScene(1);
    Frames(1);
    ParticlePool::Pool* pool = ParticlePool::GetPool(effect);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), 4);

    engine::SceneManager::LoadScene(2);
    Frames(1);
    EXPECT_EQ(ParticlePool::GetPool(effect), pool);
    // Still 4 and not 8: the systems lost with the first scene are replaced, not added to,
    // although the Pool object is the same one.
    ASSERT_EQ(pool->Count(), 4);
    EXPECT_EQ(pool->At(0)->transform()->parent(), holder.get());
    ParticlePool::Play(ParticleType::Hit, engine::Vector3(0, 0, 0), engine::Quaternion::identity());
    EXPECT_TRUE(pool->At(1)->isPlaying());
}
