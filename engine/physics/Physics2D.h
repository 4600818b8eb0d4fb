#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class MonotonicSource;

// World settings and queries. Queries see every object where it is now (moved transforms are
// synced first) and return colliders sorted by z, then by creation order.
class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = 1e30f;

    // Read at every step.
    static inline Vector2 gravity{0, -20};
    // Whether the layer-mask queries report triggers.
    static inline bool queriesHitTriggers = true;

    // The gravity setting as JSON text: a number is the vertical pull (x stays 0), a list [x, y] gives
    // both parts. Anything else, or a part beyond MAX_GRAVITY, keeps the gravity (logged) and gives false.
    static bool SetGravityFromSetting(const std::string& jsonText);
    static constexpr float MAX_GRAVITY = 1000;

    // Names of layers 0..31 (missing entries are unnamed). An empty list keeps the built-in names.
    static void SetLayerNames(const std::vector<std::string>& names);
    // Two layers that ignore each other make no contacts and no callbacks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);

    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     int layerMask = DefaultRaycastLayers);
    static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results);

    // Colliders overlapping the given one (itself excluded).
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results);

    // First collider along the ray. A ray starting inside a collider hits it at distance 0;
    // a zero direction only finds colliders at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                                float distance = Infinity);

    // Moves bodies of moved objects now, as the next step would.
    static void SyncTransforms();

    // The cost of the world: how long the last step took (moving bodies, solving, callbacks), in
    // seconds of the step clock, and how many steps have run since the engine started.
    static double LastStepSeconds();
    static long long StepCount();
    // Where step times are read: real time unless set (a headless run's game clocks stand still within
    // a step). Null puts real time back; so does the engine's reset.
    static void SetStepClock(std::shared_ptr<MonotonicSource> clock);
    // Where the steps' real time went since the engine started: our own upkeep (following moved
    // objects, writing poses back, contact pairs) and Box2D's own step; callbacks are in neither.
    struct StepCost {
        double upkeepSeconds = 0;
        double solverSeconds = 0;
        long long steps = 0;
    };
    static StepCost TotalStepCost();
};

}  // namespace engine
