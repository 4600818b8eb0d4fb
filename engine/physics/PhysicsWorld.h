#pragma once

// Private to engine/physics: the Box2D world behind the components.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider2D;
class Component;
class MonotonicSource;
struct ContactFilter2D;
class Rigidbody2D;
class HingeJoint2D;
class Transform;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
// Rotation about z of a world rotation, in radians.
float AngleZ(const Transform& t);
void SetAngleZ(Transform& t, float radians);

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr float FRICTION = 0.4f;

    static PhysicsWorld& Get();

    // The world, made on first use.
    b2World& World();
    bool HasWorld() const { return world_ != nullptr; }
    bool Locked() const { return world_ && world_->IsLocked(); }
    // A static body at the origin for joints pinned to the world.
    b2Body* Ground();

    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void Add(HingeJoint2D* joint);
    void Remove(HingeJoint2D* joint);

    // Destruction is held back while the world is stepping.
    void DestroyBody(b2Body* body);
    void DestroyFixture(b2Fixture* fixture);
    void DestroyJoint(b2Joint* joint);

    void SyncTransforms();
    // A collider waits for work that no transform write announces (a deferred attach or rebuild).
    void RequestFullSync() { fullSync_ = true; }
    void Step(float dt);
    void Reset();

    // Step cost (Physics2D::LastStepSeconds, StepCount, SetStepClock).
    double lastStepSeconds = 0;
    long long stepCount = 0;
    double upkeepSeconds = 0;  // real-time totals since the reset (Physics2D::TotalStepCost)
    double solverSeconds = 0;
    std::shared_ptr<MonotonicSource> stepClock;

    // Layers.
    std::array<std::string, LAYER_COUNT> layerNames;
    std::array<uint32_t, LAYER_COUNT> collides;  // bit b of row a: layers a and b make contacts
    void RequestRefilter() { refilterAll_ = true; }
    void ResetSettings();

    // Queries: colliders accepted by the filter, unique, sorted by z then creation.
    void QueryPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& out);
    void QueryCircle(Vector2 center, float radius, const ContactFilter2D& filter, std::vector<Collider2D*>& out);
    void QueryCollider(const Collider2D& collider, const ContactFilter2D& filter, std::vector<Collider2D*>& out);
    static void SortResults(std::vector<Collider2D*>& colliders);

    // b2ContactFilter, b2ContactListener, b2DestructionListener.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld();

    struct ContactInfo {
        int pointCount = 0;
        b2Vec2 points[b2_maxManifoldPoints];
        float separations[b2_maxManifoldPoints] = {};
        b2Vec2 normal{0, 0};  // from A to B
        b2Vec2 velocityA{0, 0}, velocityB{0, 0};
    };
    // Touching state of two colliders, however many pieces each has.
    struct Pair {
        Ref<Collider2D> a, b;
        int touching = 0;       // fixture contacts touching now
        bool reported = false;  // enter delivered, exit not yet
        bool began = false;     // began touching during this step
        bool trigger = false;
        int grace = 0;          // steps to wait for contacts dropped outside a step to come back
        ContactInfo info;
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Ref<Collider2D> a, b;
        ContactInfo info;
    };

    static uint64_t PairKey(const Collider2D* a, const Collider2D* b);
    void ApplySettings();
    void FlushDestroys();
    void WriteBack();
    void EvaluatePairs();
    void Deliver();
    void DeliverSide(EventKind kind, Collider2D* self, Collider2D* other, const ContactInfo& info, bool selfIsA);

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<b2Fixture*> deadFixtures_;
    std::vector<b2Joint*> deadJoints_;
    std::vector<b2Body*> deadBodies_;
    std::map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    Vector2 appliedGravity_{0, 0};
    bool refilterAll_ = false;
    bool fullSync_ = true;
    uint64_t syncedTransforms_ = 0;  // Transform::AnyVersion after the last sync and our own writes
    bool stepping_ = false;
};

}  // namespace engine
