#pragma once

#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

class Flinker;
class Hole;
class Iron;
class Screw;

// Board pieces by the colliders that taps hit. Entries are keyed by the collider's instance id (never
// reused) and hold references, so a destroyed piece is looked up afresh rather than returned stale.
class Cache {
public:
    static Screw* GetScrew(engine::Collider2D* collider);
    static Hole* GetHole(engine::Collider2D* collider);
    static Iron* GetIron(engine::Collider2D* collider);
    static Iron* GetIronBySphere(engine::Collider2D* collider);
    static Flinker* GetFlinker(engine::GameObject* object);

private:
    static inline std::unordered_map<int, engine::Ref<Screw>> screws;
    static inline std::unordered_map<int, engine::Ref<Hole>> holes;
    static inline std::unordered_map<int, engine::Ref<Iron>> irons;
    static inline std::unordered_map<int, engine::Ref<Iron>> ironsBySphere;
    static inline std::unordered_map<int, engine::Ref<Flinker>> flinkers;
};
