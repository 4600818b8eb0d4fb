/*
 * Owns the Box2D world and keeps it in line with the registered bodies, colliders and hinge
 * joints. Each step pulls transforms in, runs the solver, carries out postponed destroys, writes
 * poses back, and then turns contact changes into game callbacks. Contacts are counted per pair of
 * colliders while Box2D runs, and events go out after the step, when the world is unlocked and
 * game code may change it. Queries read the world as last synced, so callers sync first. The Box2D
 * world is created on demand and dropped by a reset, while registered objects stay in the lists
 * and are built again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Contacts dropped between steps (a body type switch, a rebuilt shape) come back within two steps.
constexpr int CONTACT_GRACE_STEPS = 2;

// The position is the layer index, so the empty entry keeps "Water" at 4 and "UI" at 5.
const char* const DEFAULT_LAYER_NAMES[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

// Real time for step costs, whatever clock the game runs on.
MonotonicSource& SteadyClock() {
    static SteadyMonotonic clock;
    return clock;
}

// The item's own index tells whether it is listed, so adding twice does nothing and removal needs
// no search.
template <class T>
void AddTo(std::vector<T*>& list, T* item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(item);
}

}  // namespace

float AngleZ(const Transform& t) {
    Quaternion q = t.rotation();
    // A rotation about z alone is (0, 0, sin(a/2), cos(a/2)), so doubling the atan2 gives a. For
    // 90 degrees z and w are both about 0.707, atan2 gives pi/4, and the result is pi/2. Tilted
    // objects go through Euler angles instead.
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) return 2.0f * std::atan2(q.z, q.w);
    return q.eulerAngles().z * Mathf::Deg2Rad;
}

void SetAngleZ(Transform& t, float radians) {
    Quaternion q = t.rotation();
    if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
        t.SetRotation({0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)});
        return;
    }
    // A tilted object keeps its x and y angles; just the z part is replaced.
    Vector3 e = q.eulerAngles();
    e.z = radians * Mathf::Rad2Deg;
    t.SetRotation(Quaternion::Euler(e));
}

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components torn down during static destruction may still reach it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Names are filled in here and not in ResetSettings, so names set by the game survive Reset.
    for (size_t i = 0; i < std::size(DEFAULT_LAYER_NAMES); ++i) layerNames[i] = DEFAULT_LAYER_NAMES[i];
    ResetSettings();
}

void PhysicsWorld::ResetSettings() {
    // All bits set: every layer collides with every other and with itself.
    collides.fill(0xFFFFFFFFu);
    refilterAll_ = true;
}

b2World& PhysicsWorld::World() {
    if (!world_) {
        // Remembering the gravity used for creation keeps ApplySettings from seeing a change and
        // waking bodies for nothing.
        appliedGravity_ = Physics2D::gravity;
        world_ = std::make_unique<b2World>(ToB2(appliedGravity_));
        world_->SetContactListener(this);
        world_->SetContactFilter(this);
        world_->SetDestructionListener(this);
    }
    return *world_;
}

// A body from a default definition is static and sits at the origin, here without shapes. The
// world owns it, so Reset just clears the pointer.
b2Body* PhysicsWorld::Ground() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = World().CreateBody(&def);
    }
    return ground_;
}

void PhysicsWorld::Add(Rigidbody2D* body) { AddTo(bodies_, body, body->registryIndex_); }
void PhysicsWorld::Add(Collider2D* collider) {
    AddTo(colliders_, collider, collider->registryIndex_);
    // A new collider must get its full sync even if no transform has been written since the last
    // one.
    fullSync_ = true;
}
void PhysicsWorld::Add(HingeJoint2D* joint) { AddTo(joints_, joint, joint->registryIndex_); }

void PhysicsWorld::Remove(Rigidbody2D* body) {
    int i = body->registryIndex_;
    if (i < 0) return;
    // The last entry fills the gap, so removal takes constant time but changes the order: removing
    // slot 1 of 4 moves slot 3 into it.
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->registryIndex_ = i;
    bodies_.pop_back();
    // Must come last: when the removed body was itself the last entry, the line above has just
    // written i into it.
    body->registryIndex_ = -1;
}

void PhysicsWorld::Remove(Collider2D* collider) {
    int i = collider->registryIndex_;
    if (i < 0) return;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->registryIndex_ = i;
    colliders_.pop_back();
    collider->registryIndex_ = -1;
}

void PhysicsWorld::Remove(HingeJoint2D* joint) {
    int i = joint->registryIndex_;
    if (i < 0) return;
    joints_[static_cast<size_t>(i)] = joints_.back();
    joints_[static_cast<size_t>(i)]->registryIndex_ = i;
    joints_.pop_back();
    joint->registryIndex_ = -1;
}

// Box2D cannot destroy anything while it is stepping, so a locked world queues the body for
// FlushDestroys. The fixtures lose their collider at once, so contact callbacks later in the same
// step do not reach it.
void PhysicsWorld::DestroyBody(b2Body* body) {
    if (!world_ || !body) return;
    if (world_->IsLocked()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
        // Outside a step Box2D calls SayGoodbye itself for the joints that die with a body. Here
        // it is called by hand, so that hinges let go of their joints now and not at the flush.
        for (b2JointEdge* j = body->GetJointList(); j; j = j->next) SayGoodbye(j->joint);
        deadBodies_.push_back(body);
        return;
    }
    world_->DestroyBody(body);
}

void PhysicsWorld::DestroyFixture(b2Fixture* fixture) {
    if (!world_ || !fixture) return;
    if (world_->IsLocked()) {
        fixture->GetUserData().pointer = 0;
        deadFixtures_.push_back(fixture);
        return;
    }
    fixture->GetBody()->DestroyFixture(fixture);
}

void PhysicsWorld::DestroyJoint(b2Joint* joint) {
    if (!world_ || !joint) return;
    // Cleared in both cases: a queued joint must not lead back to its hinge, which may be gone
    // before the flush.
    joint->GetUserData().pointer = 0;
    if (world_->IsLocked()) {
        deadJoints_.push_back(joint);
        return;
    }
    world_->DestroyJoint(joint);
}

void PhysicsWorld::FlushDestroys() {
    if (!world_) return;
    // The order matters: destroying a body also frees its joints and fixtures, so a queued joint
    // or fixture of a queued body would be a dangling pointer if bodies went first.
    for (b2Joint* j : deadJoints_) world_->DestroyJoint(j);
    for (b2Fixture* f : deadFixtures_) f->GetBody()->DestroyFixture(f);
    for (b2Body* b : deadBodies_) world_->DestroyBody(b);
    deadJoints_.clear();
    deadFixtures_.clear();
    deadBodies_.clear();
}

void PhysicsWorld::ApplySettings() {
    if (!world_) return;
    if (!(Physics2D::gravity == appliedGravity_)) {
        appliedGravity_ = Physics2D::gravity;
        world_->SetGravity(ToB2(appliedGravity_));
        // Sleeping bodies are not simulated, so without waking them a resting object would ignore
        // the new gravity.
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
    if (refilterAll_) {
        refilterAll_ = false;
        // Refilter flags the existing contacts, and Box2D puts them to ShouldCollide again at its
        // next contact update.
        for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
}

void PhysicsWorld::SyncTransforms() {
    if (Locked()) return;
    // With nothing registered there is no reason to go on, and the world stays uncreated.
    if (!world_ && bodies_.empty() && colliders_.empty()) return;
    ApplySettings();
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncFromTransform();
    // When no transform was written since the last sync but for our own write-back of moved bodies,
    // no collider's shape or pose can have changed: only their layers are looked at.
    if (fullSync_ || Transform::AnyVersion() != syncedTransforms_) {
        fullSync_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync();
    } else {
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncLayer();
    }
    syncedTransforms_ = Transform::AnyVersion();
    for (size_t i = 0; i < joints_.size(); ++i) {
        HingeJoint2D* j = joints_[i];
        // A hinge whose joint went away with a body was marked dirty by SayGoodbye, and this is
        // where it is built again.
        if (j->dirty_ || !j->joint_) j->Build();
    }
}

void PhysicsWorld::Step(float dt) {
    using Real = std::chrono::steady_clock;
    // Two clocks run side by side: this one, which can be replaced, gives lastStepSeconds, while
    // the running totals use the real steady clock.
    MonotonicSource& clock = stepClock ? *stepClock : SteadyClock();
    const double start = clock.Seconds();
    const Real::time_point realStart = Real::now();
    SyncTransforms();
    Real::duration solver{};
    if (world_) {
        // Lets EndContact tell a separation found by the solver from a contact dropped by changes
        // between steps.
        stepping_ = true;
        const Real::time_point solverStart = Real::now();
        world_->Step(dt, PhysicsModule::VELOCITY_ITERATIONS, PhysicsModule::POSITION_ITERATIONS);
        solver = Real::now() - solverStart;
        stepping_ = false;
        FlushDestroys();
        // Our own write-back raises the transform version, and that must not force a full sync
        // next time. If the version was 40 at the sync and still is, and writing back takes it to
        // 43, then 43 is stored. If something else had already raised it to 41, 40 stays and the
        // next sync is a full one.
        const bool untouched = Transform::AnyVersion() == syncedTransforms_;
        WriteBack();
        if (untouched) syncedTransforms_ = Transform::AnyVersion();
    }
    EvaluatePairs();
    // The callbacks are game code: neither our upkeep nor Box2D's step.
    const Real::duration ours = Real::now() - realStart - solver;
    // Comes last, after poses are written back, so callbacks see the transforms of the finished
    // step.
    Deliver();
    lastStepSeconds = clock.Seconds() - start;
    solverSeconds += std::chrono::duration<double>(solver).count();
    upkeepSeconds += std::chrono::duration<double>(ours).count();
    ++stepCount;
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->WriteToTransform();
}

void PhysicsWorld::Reset() {
    pairs_.clear();
    events_.clear();
    // The queued pointers belong to the world and are freed with it, so they are dropped without
    // being destroyed one by one.
    deadJoints_.clear();
    deadFixtures_.clear();
    deadBodies_.clear();
    // Objects must forget their Box2D pointers before the world frees what they point to. They
    // stay registered, and fullSync_ makes the next sync look at all colliders again.
    for (Rigidbody2D* b : bodies_) b->ForgetPhysics();
    for (Collider2D* c : colliders_) c->ForgetPhysics();
    for (HingeJoint2D* j : joints_) j->ForgetPhysics();
    world_.reset();
    ground_ = nullptr;
    fullSync_ = true;
    stepping_ = false;
    ResetSettings();
    Physics2D::gravity = {0, -20};
    Physics2D::queriesHitTriggers = true;
    lastStepSeconds = 0;
    stepCount = 0;
    upkeepSeconds = 0;
    solverSeconds = 0;
    stepClock.reset();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    // One row is enough because IgnoreLayerCollision writes both. With layers 4 and 5, bit 5 of
    // row 4 decides.
    return ((collides[static_cast<size_t>(a->layer_)] >> b->layer_) & 1u) != 0;
}

// The smaller ID goes into the upper half, so both orders give one key: IDs 7 and 3 make (3 << 32)
// | 7 either way.
uint64_t PhysicsWorld::PairKey(const Collider2D* a, const Collider2D* b) {
    auto ia = static_cast<uint32_t>(a->GetInstanceID()), ib = static_cast<uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

// Box2D reports contacts per pair of fixtures, and a collider may have several, so touches are
// counted per pair of colliders. Nothing is sent from here, since the world is locked during the
// step.
void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    Pair& p = pairs_[PairKey(a, b)];
    // The first contact fixes which collider is a. Later contacts may name the two in the opposite
    // order.
    if (!p.a) {
        p.a = a;
        p.b = b;
    }
    ++p.touching;
    p.grace = 0;
    // Contact details are taken from the first touch; further fixtures of the same pair just raise
    // the count.
    if (p.reported || p.began) return;
    p.began = true;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    // Box2D's A and B may be the pair's b and a. Velocities are then swapped and the normal is
    // negated, so that info is stated in the pair's own order.
    bool flipped = p.a.get() != a;
    ContactInfo& info = p.info;
    info = ContactInfo{};
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Copied now because solving the contact changes the velocities, and callbacks want those at
    // impact.
    info.velocityA = flipped ? bb->GetLinearVelocity() : ba->GetLinearVelocity();
    info.velocityB = flipped ? ba->GetLinearVelocity() : bb->GetLinearVelocity();
    // Sensor contacts have no contact points or normal to copy.
    if (p.trigger) return;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    info.pointCount = contact->GetManifold()->pointCount;
    info.normal = flipped ? -world.normal : world.normal;
    for (int i = 0; i < info.pointCount; ++i) {
        info.points[i] = world.points[i];
        info.separations[i] = world.separations[i];
    }
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto it = pairs_.find(PairKey(a, b));
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    if (--p.touching <= 0) {
        p.touching = 0;
        // A contact lost outside the step may come back once a shape is rebuilt, so its exit is
        // held for a while. One that ended during the step gets no grace and exits at once.
        if (!stepping_) p.grace = CONTACT_GRACE_STEPS;
    }
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
    joint->GetUserData().pointer = 0;
    // A hinge that already holds another joint must not lose it because an old one dies.
    if (hinge && hinge->joint_ == joint) {
        hinge->joint_ = nullptr;
        hinge->dirty_ = true;
    }
}

// Turns the counts gathered since the last step into events and drops pairs that are over.
// Collisions produce an enter event alone; triggers also produce an exit.
void PhysicsWorld::EvaluatePairs() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        // A side without shapes in the world cannot touch again: its exit is not held back.
        bool gone = !p.a || !p.b || !p.a->body_ || !p.b->body_ || !p.a->body_->IsEnabled() ||
                    !p.b->body_->IsEnabled();
        if (gone) {
            p.touching = 0;
            p.grace = 0;
        }
        EventKind enter = p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
        if (p.touching > 0) {
            if (!p.reported) events_.push_back({enter, p.a, p.b, p.info});
            p.reported = true;
            p.began = false;
            ++it;
            continue;
        }
        // With a grace of 2, two evaluations pass quietly (2 to 1, then 1 to 0) and the third
        // sends the exit. If the contact returns before that, reported is still set and no second
        // enter is sent.
        if (p.reported && p.grace > 0) {
            --p.grace;
            ++it;
            continue;
        }
        // The touch began and ended before this evaluation, so its enter is sent now, followed by
        // the exit for a trigger.
        if (!p.reported && p.began) events_.push_back({enter, p.a, p.b, p.info});
        if ((p.reported || p.began) && p.trigger) events_.push_back({EventKind::TriggerExit, p.a, p.b, p.info});
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::Deliver() {
    if (events_.empty()) return;
    // Events are moved out first, so the list being walked stays unchanged whatever the callbacks
    // do.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        if (!e.a || !e.b) continue;
        DeliverSide(e.kind, e.a.get(), e.b.get(), e.info, true);
        // The first side's callbacks may have destroyed either collider, so both are checked
        // again.
        if (e.a && e.b) DeliverSide(e.kind, e.b.get(), e.a.get(), e.info, false);
    }
}

void PhysicsWorld::DeliverSide(EventKind kind, Collider2D* self, Collider2D* other, const ContactInfo& info,
                               bool selfIsA) {
    Ref<Collider2D> otherRef(other);
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(self->gameObject())};
    Collision2D collision;
    if (kind == EventKind::CollisionEnter) {
        Rigidbody2D* body = self->attachedRigidbody();
        // A collision is also reported to the object that holds the body, when the collider sits
        // on another one. Trigger events go to the collider's own object alone.
        if (body && body->gameObject() != self->gameObject()) targets.emplace_back(body->gameObject());
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = other->attachedRigidbody();
        collision.otherRigidbody = body;
        b2Vec2 selfVelocity = selfIsA ? info.velocityA : info.velocityB;
        b2Vec2 otherVelocity = selfIsA ? info.velocityB : info.velocityA;
        // The other's velocity as seen from self: falling at (0, -3) onto something at rest gives
        // (0, 3).
        collision.relativeVelocity = FromB2(otherVelocity - selfVelocity);
        // The stored normal points from a to b. Each side gets it pointing from the other collider
        // towards itself.
        Vector2 normal = FromB2(selfIsA ? -info.normal : info.normal);
        for (int i = 0; i < info.pointCount; ++i)
            collision.contacts.push_back(
                {FromB2(info.points[i]), normal, info.separations[i], collision.relativeVelocity});
    }
    for (auto& target : targets) {
        if (!target) continue;
        std::vector<Ref<Component>> receivers;
        // Held as references and gathered before the first call, because a callback may add or
        // destroy components. Those destroyed or disabled meanwhile are skipped below.
        for (Component* c : target->GetComponents<Component>()) receivers.emplace_back(c);
        for (auto& receiver : receivers) {
            if (!otherRef) return;  // destroyed by an earlier callback
            if (!receiver || !receiver->isActiveAndEnabled()) continue;
            // One failing callback is logged, and the remaining receivers still get theirs.
            try {
                switch (kind) {
                    case EventKind::TriggerEnter: receiver->OnTriggerEnter2D(other); break;
                    case EventKind::TriggerExit: receiver->OnTriggerExit2D(other); break;
                    case EventKind::CollisionEnter: receiver->OnCollisionEnter2D(collision); break;
                }
            } catch (const std::exception& ex) {
                Log::Error(std::string("Physics callback error in '") + target->name + "': " + ex.what());
            }
        }
    }
}

// The broad phase reports fixtures in no useful order. Sorting by z and then by instance ID makes
// results repeatable and gives the single-result queries a fixed winner.
void PhysicsWorld::SortResults(std::vector<Collider2D*>& colliders) {
    std::stable_sort(colliders.begin(), colliders.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->transform()->position().z, zb = b->transform()->position().z;
        if (za != zb) return za < zb;
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

namespace {

// A collider with several fixtures can be hit more than once but is listed once.
void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Distance between the cores of two shapes (circles as their centres, polygons without skin),
// and the radius the shapes add to it.
float CoreDistance(const b2Shape* sa, int ia, const b2Transform& xa, const b2Shape* sb, int ib,
                   const b2Transform& xb, float& radii) {
    b2DistanceInput input;
    input.proxyA.Set(sa, ia);
    input.proxyB.Set(sb, ib);
    input.transformA = xa;
    input.transformB = xb;
    // The radii are kept out of the distance, because Box2D would also count the thin skin around
    // polygons and report near misses as overlaps.
    input.useRadii = false;
    b2SimplexCache cache;
    // An empty cache makes the search start afresh; Box2D reads this field before writing it.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    radii = (sa->GetType() == b2Shape::e_circle ? sa->m_radius : 0.0f) +
            (sb->GetType() == b2Shape::e_circle ? sb->m_radius : 0.0f);
    return output.distance;
}

// The first test covers cores that meet, such as two polygons, whose radii sum is 0. The second is
// strict, so circles of radius 1 and 0.5 overlap with centres 1.4 apart but not when they merely
// touch at 1.5.
bool Overlaps(float distance, float radii) { return distance <= 10.0f * b2_epsilon || distance < radii; }

// Visits fixtures whose broad phase box meets the given one. Those boxes are larger than the
// shapes, so the visitor has to make the exact test itself.
template <class F>
void QueryBox(b2World& world, const b2AABB& box, F&& visit) {
    struct Callback : b2QueryCallback {
        F* f;
        bool ReportFixture(b2Fixture* fixture) override {
            (*f)(fixture);
            return true;
        }
    } callback;
    callback.f = &visit;
    world.QueryAABB(&callback, box);
}

}  // namespace

void PhysicsWorld::QueryPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& out) {
    // Old contents are dropped even when the query then ends early, so callers get an empty list
    // and not a stale one.
    out.clear();
    if (!world_ || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    b2Vec2 p = ToB2(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    QueryBox(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (c && filter.Accepts(*c) && f->TestPoint(p)) AddUnique(out, c);
    });
    SortResults(out);
}

void PhysicsWorld::QueryCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& out) {
    out.clear();
    if (!world_ || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return;
    // A negative radius counts as 0, which leaves a point query.
    radius = std::max(0.0f, radius);
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    // The circle's centre is already in world coordinates, so its transform must add nothing.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(radius + b2_epsilon, radius + b2_epsilon);
    box.upperBound = circle.m_p + b2Vec2(radius + b2_epsilon, radius + b2_epsilon);
    QueryBox(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || !filter.Accepts(*c)) return;
        float radii = 0;
        float d = CoreDistance(&circle, 0, identity, f->GetShape(), 0, f->GetBody()->GetTransform(), radii);
        if (Overlaps(d, radii)) AddUnique(out, c);
    });
    SortResults(out);
}

void PhysicsWorld::QueryCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                 std::vector<Collider2D*>& out) {
    out.clear();
    if (!world_) return;
    for (b2Fixture* mine : collider.fixtures_) {
        const b2Transform& xa = mine->GetBody()->GetTransform();
        // Each fixture searches around its own box, so a collider without fixtures finds nothing.
        QueryBox(*world_, mine->GetAABB(0), [&](b2Fixture* f) {
            Collider2D* c = ColliderOf(f);
            if (!c || c == &collider || !filter.Accepts(*c)) return;
            // Found through an earlier fixture, so the distance test can be spared.
            if (std::find(out.begin(), out.end(), c) != out.end()) return;
            float radii = 0;
            float d = CoreDistance(mine->GetShape(), 0, xa, f->GetShape(), 0, f->GetBody()->GetTransform(), radii);
            if (Overlaps(d, radii)) out.push_back(c);
        });
    }
    SortResults(out);
}

}  // namespace engine
