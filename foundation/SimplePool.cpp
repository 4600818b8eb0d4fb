/*
 * Reuses game pieces by deactivating them and queueing them per PoolType instead of destroying
 * them. A spawn takes the longest-waiting live piece, or copies the template when none waits; a
 * despawn switches the piece off and puts it back in the queue. Pools, templates and the set of
 * reparented pieces are static, while the pieces are held through Refs that turn null when a scene
 * takes them, so dead entries are skipped or swept wherever they turn up. Templates come from
 * Preload, from the first spawn, or from registered builders run on demand.
 */
#include "foundation/SimplePool.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/PoolControler.h"

namespace {

std::string KindName(PoolType poolType) { return std::to_string(static_cast<int>(poolType)); }

bool Alive(const engine::Ref<GameUnit>& unit) { return static_cast<bool>(unit); }

}  // namespace

// ---- SimplePool::PieceQueue

SimplePool::PieceQueue::PieceQueue(int capacity) : items(static_cast<size_t>(std::max(capacity, 4))) {}

// The queue must not be empty: count is unsigned and would wrap below zero. Clearing the slot also
// ends any reference obtained from front().
void SimplePool::PieceQueue::pop_front() {
    items[head].reset();
    head = (head + 1) % items.size();
    --count;
}

void SimplePool::PieceQueue::push_back(engine::Ref<GameUnit> unit) {
    if (count == items.size()) Grow();
    // The next free slot lies count places after head, wrapping round: with 4 slots, head 3 and 2
    // waiting pieces in slots 3 and 0, the new one goes to slot 1.
    items[(head + count) % items.size()] = std::move(unit);
    ++count;
}

void SimplePool::PieceQueue::Grow() {
    std::vector<engine::Ref<GameUnit>> bigger(items.size() * 2);
    // Unrolls the ring into queue order so that head can restart at 0. A full ring of 4 with head
    // 2 is read as slots 2, 3, 0, 1 and lands in slots 0 to 3 of 8.
    for (size_t i = 0; i < count; ++i) bigger[i] = std::move(items[(head + i) % items.size()]);
    items.swap(bigger);
    head = 0;
}

bool SimplePool::PieceQueue::Contains(const GameUnit* unit) const {
    for (size_t i = 0; i < count; ++i)
        if (items[(head + i) % items.size()].get() == unit) return true;
    return false;
}

int SimplePool::PieceQueue::CountAlive() const {
    int alive = 0;
    for (size_t i = 0; i < count; ++i) alive += static_cast<bool>(items[(head + i) % items.size()]);
    return alive;
}

// Compacts the ring in place and keeps the order. The write position never passes the read
// position, so no unread piece is overwritten: A, dead, B becomes A, B and the third slot is
// cleared.
void SimplePool::PieceQueue::DropDestroyed() {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        engine::Ref<GameUnit>& item = items[(head + i) % items.size()];
        if (!item) continue;
        engine::Ref<GameUnit>& slot = items[(head + kept++) % items.size()];
        // Until the first dead entry is met both names refer to the same slot, and the move onto
        // itself is skipped.
        if (&slot != &item) slot = std::move(item);
    }
    for (size_t i = kept; i < count; ++i) items[(head + i) % items.size()].reset();
    count = kept;
}

// ---- SimplePool::Pool

SimplePool::Pool::Pool(GameUnit* templateUnit, int initQty, engine::Transform* root, bool collect)
    : m_sRoot(root), m_collect(collect), m_inactive(initQty), m_template(templateUnit) {
    // The check on initQty also keeps a negative number from becoming a huge size in the cast.
    if (initQty > 0 && collect) m_active.reserve(static_cast<size_t>(initQty));
}

GameUnit* SimplePool::Pool::Spawn() {
    GameUnit* unit = nullptr;
    // Destroyed pieces are thrown away here one by one until a live one turns up or the queue runs
    // dry.
    while (!unit && !m_inactive.empty()) {
        unit = m_inactive.front().get();  // null when the piece went with its scene
        m_inactive.pop_front();
    }
    if (!unit) {
        if (!m_template) {
            engine::Log::Error("Pool: the template of a pool no longer exists");
            return nullptr;
        }
        engine::GameObject* copy = engine::Instantiate(*m_template->gameObject(), m_sRoot.get());
        unit = copy->GetComponent<GameUnit>();
        if (!unit) {
            engine::Log::Error("Pool: a copy of " + m_template->gameObject()->name + " has no pooled piece");
            engine::Destroy(copy);
            return nullptr;
        }
    }
    // Tracked before activation, so code that the activation runs already finds the piece in
    // Active().
    if (m_collect) m_active.emplace_back(unit);
    unit->gameObject()->SetActive(true);
    return unit;
}

GameUnit* SimplePool::Pool::Spawn(engine::Vector3 pos, engine::Quaternion rot) {
    GameUnit* unit = Spawn();
    if (unit) unit->TF()->SetPositionAndRotation(pos, rot);
    return unit;
}

// Does not check whether the piece is already waiting. Queued twice, it would be handed to two
// callers, so callers pass active pieces only, as SimplePool::Despawn and Collect do.
void SimplePool::Pool::Despawn(GameUnit* obj) {
    obj->gameObject()->SetActive(false);
    m_inactive.push_back(obj);
    int id = obj->gameObject()->GetInstanceID();
    // Only pieces placed by SpawnInParent are marked; they go back under the pool's root so that
    // they do not stay tied to the foreign parent. Others stay where they are in the hierarchy.
    if (memberInParent.erase(id) > 0) obj->TF()->SetParent(m_sRoot.get());
    if (m_collect) Untrack(obj);
}

void SimplePool::Pool::Untrack(const GameUnit* obj) {
    auto it = std::find_if(m_active.begin(), m_active.end(), [obj](const engine::Ref<GameUnit>& u) { return u.get() == obj; });
    if (it != m_active.end()) m_active.erase(it);
}

void SimplePool::Pool::Release() {
    while (!m_inactive.empty()) {
        // Copied, not referenced: front() returns the slot itself, which pop_front clears on the
        // next line.
        engine::Ref<GameUnit> unit = m_inactive.front();
        m_inactive.pop_front();
        if (!unit) continue;
        // Despawn has normally removed this mark, but a piece that Collect queued while it was
        // already inactive still carries it.
        memberInParent.erase(unit->gameObject()->GetInstanceID());
        engine::Destroy(unit->gameObject());  // the whole object, not only the piece
    }
}

void SimplePool::Pool::Collect() {
    if (!m_collect) return;
    // Works on a copy because Despawn and Untrack erase from m_active during the loop.
    std::vector<engine::Ref<GameUnit>> snapshot = m_active;
    for (auto& unit : snapshot) {
        if (!unit) continue;
        if (unit->gameObject()->activeSelf()) {
            Despawn(unit.get());
        } else {
            // deactivated by someone else: queue it all the same, once
            if (!m_inactive.Contains(unit.get())) m_inactive.push_back(unit);
            Untrack(unit.get());
        }
    }
    std::erase_if(m_active, [](const engine::Ref<GameUnit>& u) { return !u; });
}

std::vector<GameUnit*> SimplePool::Pool::Active() const {
    std::vector<GameUnit*> out;
    for (auto& unit : m_active)
        if (unit) out.push_back(unit.get());
    return out;
}

int SimplePool::Pool::Count() const {
    int live = m_inactive.CountAlive();
    if (m_collect) live += static_cast<int>(std::count_if(m_active.begin(), m_active.end(), Alive));
    return live;
}

engine::Transform* SimplePool::Pool::Root() const { return m_sRoot.get(); }

GameUnit* SimplePool::Pool::Template() const { return m_template.get(); }

// Fills gaps only: a template or root that is still alive is kept, and null arguments change
// nothing.
void SimplePool::Pool::Adopt(GameUnit* templateUnit, engine::Transform* newRoot) {
    if (!m_template && templateUnit) m_template = templateUnit;
    if (!m_sRoot && newRoot) m_sRoot = newRoot;
}

void SimplePool::Pool::DropDestroyed() {
    m_inactive.DropDestroyed();
    std::erase_if(m_active, [](const engine::Ref<GameUnit>& u) { return !u; });
}

// ---- SimplePool

engine::Transform* SimplePool::Root() { return PoolRoot(root, "Pool"); }

SimplePool::Pool* SimplePool::InitPool(GameUnit* templateUnit, int qty, engine::Transform* parent, bool collect) {
    auto& slot = poolInstance[templateUnit->poolType];
    slot = std::make_unique<Pool>(templateUnit, qty, parent, collect);
    return slot.get();
}

bool SimplePool::IsHasPool(GameUnit* obj) { return obj && poolInstance.count(obj->poolType) > 0; }

// Lookup goes by poolType, not by object, so different templates of one type share a single pool.
SimplePool::Pool* SimplePool::GetPool(GameUnit* obj) { return obj ? GetPool(obj->poolType) : nullptr; }

SimplePool::Pool* SimplePool::GetPool(PoolType poolType) {
    auto it = poolInstance.find(poolType);
    return it == poolInstance.end() ? nullptr : it->second.get();
}

// Leaves at least qty pieces waiting. An existing pool counts what it already holds: with 2
// waiting and qty 5, three copies are made. The collect flag matters only when the pool is new; an
// existing one keeps its own.
void SimplePool::Preload(GameUnit* templateUnit, int qty, engine::Transform* parent, bool collect) {
    if (!templateUnit) {
        engine::Log::Error(std::string(parent ? parent->name() : "") + " : IS EMPTY!!!");
        return;
    }
    auto registered = poolTypes.find(templateUnit->poolType);
    // A live registration wins over the new template; only a missing or destroyed one is replaced.
    if (registered == poolTypes.end() || !registered->second) poolTypes[templateUnit->poolType] = templateUnit;
    Pool* pool = GetPool(templateUnit);
    if (!pool) {
        pool = InitPool(templateUnit, qty, parent, collect);
    } else {
        // what went with the last scene is forgotten, and its template and holder are replaced
        pool->DropDestroyed();
        pool->Adopt(templateUnit, parent);
    }
    std::vector<GameUnit*> handed;
    handed.reserve(static_cast<size_t>(std::max(qty, 0)));
    for (int i = 0; i < qty; ++i)
        if (GameUnit* unit = pool->Spawn()) handed.push_back(unit);
    // Pieces go back only after all have been taken. Returned one at a time, the same piece would
    // be spawned again on each turn and the pool would hold just one.
    for (GameUnit* unit : handed) Despawn(unit);
}

GameUnit* SimplePool::Spawn(GameUnit* obj) {
    if (!obj) {
        engine::Log::Error("Pool: spawn without a template");
        return nullptr;
    }
    Pool* pool = GetPool(obj);
    if (!pool) {
        // The first spawn of a type sets up a tracking pool with one piece, under a holder named
        // after the template; that piece is then handed out below.
        engine::GameObject* holder = engine::GameObject::Create(obj->gameObject()->name, Root());
        Preload(obj, 1, holder->transform(), true);
        pool = GetPool(obj);
    } else {
        pool->Adopt(obj, nullptr);
    }
    return pool ? pool->Spawn() : nullptr;
}

GameUnit* SimplePool::Spawn(GameUnit* obj, engine::Vector3 pos, engine::Quaternion rot) {
    GameUnit* unit = Spawn(obj);
    if (unit) unit->TF()->SetPositionAndRotation(pos, rot);
    return unit;
}

GameUnit* SimplePool::SpawnInParent(GameUnit* obj, engine::Vector3 localPoint, engine::Quaternion localRot,
                                    engine::Transform* parent) {
    GameUnit* unit = Spawn(obj);
    if (!unit) return nullptr;
    engine::Transform* tf = unit->TF();
    tf->SetParent(parent, false);
    tf->SetLocalPosition(localPoint);
    tf->SetLocalRotation(localRot);
    tf->SetLocalScale({1, 1, 1});
    // Tells the later Despawn to move this piece back under the pool's root.
    memberInParent.insert(unit->gameObject()->GetInstanceID());
    return unit;
}

GameUnit* SimplePool::SpawnInParent(GameUnit* obj, engine::Transform* parent) {
    // A null template is passed on before its transform is touched, so that Spawn logs it and
    // returns null.
    if (!obj) return SpawnInParent(obj, {}, engine::Quaternion::identity(), parent);
    engine::Transform* own = obj->transform();
    return SpawnInParent(obj, own->localPosition(), own->localRotation(), parent);
}

void SimplePool::Despawn(GameUnit* obj) {
    // An inactive piece counts as already returned, which makes a second call harmless to the
    // queue.
    if (!obj || !obj->gameObject()->activeSelf()) return;
    if (Pool* pool = GetPool(obj)) {
        pool->Despawn(obj);
        return;
    }
    // A piece whose type has no pool has no queue to return to.
    engine::Destroy(obj->gameObject());
}

void SimplePool::LoadResources() {
    // One destroyed template is enough to have the whole set built again.
    bool built = !resourceTemplates.empty() && std::all_of(resourceTemplates.begin(), resourceTemplates.end(), Alive);
    if (!built) {
        resourceTemplates.clear();
        if (resources.empty()) return;
        engine::GameObject* holder = engine::GameObject::Create("Pool (resources)");
        engine::DontDestroyOnLoad(holder);
        holder->SetActive(false);  // templates wake only as copies
        for (auto& build : resources)
            if (GameUnit* made = build(holder->transform())) resourceTemplates.emplace_back(made);
    }
    // Unlike Preload, this overwrites live registrations too; if two builders yield the same type,
    // the later one stays.
    for (auto& made : resourceTemplates) poolTypes[made->poolType] = made;
}

GameUnit* SimplePool::GetPrefabByType(PoolType poolType) {
    auto it = poolTypes.find(poolType);
    if (it == poolTypes.end() || !it->second) {
        LoadResources();
        // Searched again because the old iterator may be end(), which does not move to an entry
        // added since.
        it = poolTypes.find(poolType);
    }
    if (it == poolTypes.end() || !it->second) {
        engine::Log::Error("Pool: no template for pool type " + KindName(poolType));
        return nullptr;
    }
    return it->second.get();
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(GameUnit* obj) {
    Pool* pool = GetPool(obj);
    return pool && pool->IsCollect() ? pool->Active() : std::vector<GameUnit*>{};
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(PoolType poolType) {
    Pool* pool = GetPool(poolType);
    return pool && pool->IsCollect() ? pool->Active() : std::vector<GameUnit*>{};
}

void SimplePool::Collect(GameUnit* obj) {
    if (Pool* pool = GetPool(obj)) pool->Collect();
}

// Goes through the template, so an unregistered type can trigger the resource build, and logs an
// error if that yields none.
void SimplePool::Collect(PoolType poolType) { Collect(GetPrefabByType(poolType)); }

void SimplePool::CollectAll() {
    for (auto& [kind, pool] : poolInstance)
        if (pool->IsCollect()) pool->Collect();
}

void SimplePool::Release(GameUnit* obj) {
    if (Pool* pool = GetPool(obj)) pool->Release();
}

void SimplePool::Release(PoolType poolType) { Release(GetPrefabByType(poolType)); }

// Handed-out pieces survive this; calling CollectAll first brings the tracked ones back so that
// they are destroyed too.
void SimplePool::ReleaseAll() {
    for (auto& [kind, pool] : poolInstance) pool->Release();
}

void SimplePool::AddResource(TemplateBuilder build) {
    // Empty functions are left out because calling one in LoadResources would throw.
    if (build) resources.push_back(std::move(build));
}

// The pools are owned by poolInstance, so Pool pointers obtained from GetPool dangle afterwards.
// Builders are gone too and must be added again.
void SimplePool::Reset() {
    poolTypes.clear();
    poolInstance.clear();
    memberInParent.clear();
    root.reset();
    resources.clear();
    resourceTemplates.clear();
}
