/*
 * Couples a component to a Box2D body that may come and go during its life. Settings are kept in
 * fields and copied to the body when one exists, so they can be set beforehand. Creating the body,
 * or changing its type or enabled state, is put off while the world is locked, and
 * SyncFromTransform catches up later. Transform edits enter through SyncFromTransform and
 * simulated motion leaves through WriteToTransform; the last written pose and transform version,
 * shared by both, keep one from echoing the other.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (body_ || registryIndex_ >= 0) {
        DestroyBody();
        PhysicsWorld::Get().Remove(this);
    }
}

void Rigidbody2D::OnEnable() {
    // Set first, because CreateBody does nothing without it. If creation is refused here,
    // SyncFromTransform tries again.
    wanted_ = true;
    PhysicsWorld::Get().Add(this);
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    // With this cleared, a later SyncFromTransform can't bring the body back.
    wanted_ = false;
    DestroyBody();
    PhysicsWorld::Get().Remove(this);
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    auto& physics = PhysicsWorld::Get();
    if (body_ || !wanted_ || physics.Locked()) return;
    Transform* t = transform();
    Vector3 p = t->position();
    float angle = AngleZ(*t);
    // A NaN or infinite pose leaves the component without a body until a later attempt finds
    // finite values.
    if (!Finite(p.x, p.y, angle)) return;
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.gravityScale = gravityScale_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = engine::ToB2(velocity_);
        def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    }
    body_ = physics.World().CreateBody(&def);
    // Recording the starting pose and version keeps the next sync from pushing the same pose back
    // into the body.
    syncedVersion_ = t->version();
    writtenPosition_ = {p.x, p.y};
    writtenAngle_ = angle;
    // Colliders here and on children without a body of their own now move with this body.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->wanted_ && c->attachedRigidbody_ != this && c->FindRigidbody() == this) {
            c->Detach();
            c->Attach();
        }
    // Runs after the colliders have attached, since the mass is spread over the fixtures found on
    // the body.
    ApplyMass();
    for (HingeJoint2D* j : gameObject()->GetComponents<HingeJoint2D>()) j->MarkDirty();
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // A copy, because the member list is cleared below while these colliders still have to be
    // offered a new body.
    std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* c : colliders) c->Detach();
    colliders_.clear();
    PhysicsWorld::Get().DestroyBody(body_);
    body_ = nullptr;
    // Colliders that stay fall back to a body further up or one of their own.
    for (Collider2D* c : colliders)
        if (c->wanted_ && c->isActiveAndEnabled() && !c->gameObject()->IsDestroyRequested()) c->Attach();
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody || PhysicsWorld::Get().Locked()) return;
    // Our mass spread over the shapes; fixtures carry no density so Box2D never recomputes it.
    double total = 0, cx = 0, cy = 0, inertia = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        // With density 1 a shape's mass is its area, so the areas act as weights. The inertia
        // returned is about the body's origin, not the shape's centre.
        f->GetShape()->ComputeMass(&md, 1.0f);
        total += md.mass;
        cx += md.mass * md.center.x;
        cy += md.mass * md.center.y;
        inertia += md.I;
    }
    b2MassData data;
    data.mass = mass_;
    data.center.SetZero();
    data.I = 0;
    // Without any area the mass stays at the origin, and zero inertia means that torque won't turn
    // the body.
    if (total > 0) {
        cx /= total;
        cy /= total;
        // Inertia is moved to the common centre, scaled to our mass, then moved back to the
        // origin, as SetMassData expects. A 2 by 2 box centred at (1,0) has area 4 and inertia
        // 6.667; about its centre that is 2.667, for mass 2 it is 1.333, and back at the origin
        // 3.333.
        double aboutCenter = std::max(0.0, inertia - total * (cx * cx + cy * cy)) * (mass_ / total);
        data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        data.I = static_cast<float>(aboutCenter + mass_ * (cx * cx + cy * cy));
        // Box2D subtracts the same term and asserts that the rest is positive. Rounding can use up
        // a tiny inertia, and the negated test also catches NaN.
        if (!(data.I - data.mass * b2Dot(data.center, data.center) > 0.0f)) data.I = 0;
    }
    body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    // The fields hold the last values set, not what the simulation made of them, so the live
    // velocities are saved for ApplyType to restore.
    if (body_ && bodyType_ != RigidbodyType2D::Static) {
        velocity_ = FromB2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
    }
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    bodyType_ = type;
    // During a step only the field changes; SyncFromTransform later sees that the body's type
    // differs and applies it.
    if (body_ && !PhysicsWorld::Get().Locked()) ApplyType();
}

void Rigidbody2D::ApplyType() {
    body_->SetType(ToB2(bodyType_));
    // SetType makes Box2D recompute the mass from the fixture densities, which are zero here, so
    // ours must be set again.
    ApplyMass();
    if (bodyType_ != RigidbodyType2D::Static) {
        body_->SetLinearVelocity(engine::ToB2(velocity_));
        body_->SetAngularVelocity(angularVelocity_ * Mathf::Deg2Rad);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (scale == gravityScale_) return;
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    // A sleeping body isn't moved by gravity and would ignore the new scale until something else
    // woke it.
    if (bodyType_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
}

Vector2 Rigidbody2D::velocity() const {
    if (body_ && bodyType_ != RigidbodyType2D::Static) return FromB2(body_->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    // Stored even when no body can take it, so that CreateBody or ApplyType can pass it on later.
    velocity_ = velocity;
    if (body_ && bodyType_ != RigidbodyType2D::Static) body_->SetLinearVelocity(engine::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    if (body_ && bodyType_ != RigidbodyType2D::Static) return body_->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ && bodyType_ != RigidbodyType2D::Static) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetSimulated(bool value) {
    if (value == simulated_) return;
    simulated_ = value;
    if (body_ && !PhysicsWorld::Get().Locked()) body_->SetEnabled(value);
}

void Rigidbody2D::SetMass(float mass) {
    // Zero or a negative mass becomes 0.0001, and NaN or infinity becomes 1, which keeps the
    // divisions by mass finite.
    mass = std::isfinite(mass) ? std::max(mass, 1e-4f) : 1.0f;
    if (mass == mass_) return;
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
    // Finiteness is tested first because std::max would let a NaN through as its first argument.
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::isfinite(angularDrag) ? std::max(angularDrag, 0.0f) : 0.0f;
    if (body_) body_->SetAngularDamping(angularDrag_);
}

Vector2 Rigidbody2D::position() const {
    // The body's pose wins, so an edited transform shows up here only after SyncFromTransform has
    // passed it on.
    if (body_) return FromB2(body_->GetPosition());
    return Vector2(transform()->position());
}

float Rigidbody2D::rotation() const {
    return (body_ ? body_->GetAngle() : AngleZ(*transform())) * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a dynamic body the push is dropped, not saved for later. An impulse changes the
    // velocity at once, while a force acts during the next step.
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(engine::ToB2(force), true);
    else
        body_->ApplyForceToCenter(engine::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(engine::ToB2(force), engine::ToB2(position), true);
    else
        body_->ApplyForce(engine::ToB2(force), engine::ToB2(position), true);
}

void Rigidbody2D::SyncFromTransform() {
    if (!body_) {
        CreateBody();
        return;
    }
    // Makes up for type and enabled changes that arrived while the world was locked.
    if (body_->GetType() != ToB2(bodyType_)) ApplyType();
    if (body_->IsEnabled() != simulated_) body_->SetEnabled(simulated_);
    Transform* t = transform();
    uint64_t version = t->version();
    if (version == syncedVersion_) return;
    // Stored before the checks below, so a pose that isn't finite is not examined again until the
    // transform changes.
    syncedVersion_ = version;
    Vector3 p = t->position();
    float angle = AngleZ(*t);
    if (!Finite(p.x, p.y, angle)) return;
    // A new version can still have the same x, y and angle; returning here avoids waking a resting
    // body for nothing.
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && angle == writtenAngle_) return;
    body_->SetTransform({p.x, p.y}, angle);
    writtenPosition_ = {p.x, p.y};
    writtenAngle_ = angle;
    if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
}

void Rigidbody2D::WriteToTransform() {
    if (!body_ || bodyType_ == RigidbodyType2D::Static || !body_->IsAwake() || !body_->IsEnabled()) return;
    const b2Vec2& p = body_->GetPosition();
    float angle = body_->GetAngle();
    if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && angle == writtenAngle_) return;
    Transform* t = transform();
    // The simulation has no depth, so the transform's own z is kept.
    t->SetPosition({p.x, p.y, t->position().z});
    SetAngleZ(*t, angle);
    writtenPosition_ = {p.x, p.y};
    writtenAngle_ = angle;
    // Read after both writes, so that they don't look like an outside edit to the next
    // SyncFromTransform.
    syncedVersion_ = t->version();
}

void Rigidbody2D::ForgetPhysics() {
    // Drops the pointers without destroying anything. If the component is still wanted,
    // SyncFromTransform can then build a new body.
    body_ = nullptr;
    colliders_.clear();
}

std::unique_ptr<Component> Rigidbody2D::Clone() const {
    auto copy = std::make_unique<Rigidbody2D>();
    // Only settings are copied. Velocities, the body and the collider list are left out, so the
    // clone doesn't share a Box2D body with its source.
    copy->bodyType_ = bodyType_;
    copy->gravityScale_ = gravityScale_;
    copy->simulated_ = simulated_;
    copy->mass_ = mass_;
    copy->drag_ = drag_;
    copy->angularDrag_ = angularDrag_;
    return copy;
}

}  // namespace engine
