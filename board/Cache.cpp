/*
 * Looks up board pieces through one shared template, Cached, which tries a map first and searches
 * components only on a miss. Each kind of lookup has its own map, because one collider can give
 * different answers to different questions.
 */
#include "board/Cache.h"

#include "board/CollideRange.h"
#include "board/Flinker.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace {

template <class T, class Lookup>
T* Cached(std::unordered_map<int, engine::Ref<T>>& map, const engine::Object* key, Lookup lookup) {
    if (!key) return nullptr;
    auto it = map.find(key->GetInstanceID());
    // An entry counts only while its piece is alive. A failed search is stored as null and so is
    // repeated next time, which lets a component added later be found.
    if (it != map.end() && it->second) return it->second.get();
    T* found = lookup();
    map[key->GetInstanceID()] = engine::Ref<T>(found);
    return found;
}

}  // namespace

Screw* Cache::GetScrew(engine::Collider2D* collider) {
    return Cached(screws, collider, [collider] { return collider->GetComponent<Screw>(); });
}

Hole* Cache::GetHole(engine::Collider2D* collider) {
    return Cached(holes, collider, [collider]() -> Hole* {
        auto* range = collider->GetComponent<CollideRange>();
        return range ? range->thisHole.get() : nullptr;
    });
}

Iron* Cache::GetIron(engine::Collider2D* collider) {
    return Cached(irons, collider, [collider] { return collider->GetComponent<Iron>(); });
}

Iron* Cache::GetIronBySphere(engine::Collider2D* collider) {
    return Cached(ironsBySphere, collider, [collider]() -> Iron* {
        // Here the collider sits on a child object, so the plate is sought on the parent.
        auto* parent = collider->transform()->parent();
        return parent ? parent->GetComponent<Iron>() : nullptr;
    });
}

Flinker* Cache::GetFlinker(engine::GameObject* object) {
    return Cached(flinkers, object, [object] { return object->GetComponent<Flinker>(); });
}
