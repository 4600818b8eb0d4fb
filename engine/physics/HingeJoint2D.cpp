/*
 * Holds a hinge's settings and makes a Box2D revolute joint from them. OnEnable and the setters
 * only mark the hinge dirty; Build then replaces the joint with one made from the current values.
 * Build does nothing while the world is locked, and leaves the hinge without a joint when a body
 * it needs is missing.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

HingeJoint2D::~HingeJoint2D() {
    if (joint_ || registryIndex_ >= 0) {
        Release();
        PhysicsWorld::Get().Remove(this);
    }
}

void HingeJoint2D::OnEnable() {
    wanted_ = true;
    dirty_ = true;
    PhysicsWorld::Get().Add(this);
}

void HingeJoint2D::OnDisable() {
    wanted_ = false;
    Release();
    PhysicsWorld::Get().Remove(this);
}

void HingeJoint2D::OnDestroy() { Release(); }

void HingeJoint2D::MarkDirty() { dirty_ = true; }

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = body;
    MarkDirty();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    MarkDirty();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    if (anchor == connectedAnchor_) return;
    connectedAnchor_ = anchor;
    // Turned off because Build would otherwise overwrite the anchor just given.
    autoConfigure_ = false;
    MarkDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    if (value == autoConfigure_) return;
    autoConfigure_ = value;
    MarkDirty();
}

void HingeJoint2D::Release() {
    if (joint_) PhysicsWorld::Get().DestroyJoint(joint_);
    joint_ = nullptr;
}

void HingeJoint2D::Build() {
    auto& physics = PhysicsWorld::Get();
    if (!wanted_ || physics.Locked()) return;
    // The old joint goes first, or both would hold the bodies at once.
    Release();
    dirty_ = false;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.get();
    if (!own || own == other) {
        // Warns once per component, however often Build is tried.
        if (!warned_)
            Log::Warning("Physics: hinge on '" + name() +
                         (own ? "' is connected to its own body" : "' needs a Rigidbody2D on its object"));
        warned_ = true;
        return;
    }
    if (!own->body_ || (other && !other->body_)) return;  // tried again at the next step
    b2Body* bodyA = own->body_;
    b2Body* bodyB = other ? other->body_ : physics.Ground();
    Transform* ownTransform = own->transform();
    Vector3 scaleA = ownTransform->lossyScale();
    // Box2D bodies carry no scale, so it is applied here: anchor (0.5, 0) under scale (2, 1)
    // becomes (1, 0).
    b2Vec2 localA(anchor_.x * scaleA.x, anchor_.y * scaleA.y);
    Vector3 scaleB = other ? other->transform()->lossyScale() : Vector3::one();
    if (autoConfigure_) {
        // Both anchors then name the same world point, so the new joint has no gap to close.
        Vector3 world = ownTransform->TransformPoint(Vector3(anchor_.x, anchor_.y, 0));
        connectedAnchor_ = other ? Vector2(other->transform()->InverseTransformPoint(world)) : Vector2(world);
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = localA;
    def.localAnchorB.Set(connectedAnchor_.x * scaleB.x, connectedAnchor_.y * scaleB.y);
    // Takes the present angle between the bodies as the joint's zero.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = physics.World().CreateJoint(&def);
    // Creating a joint does not wake a sleeping body, which would otherwise ignore it until
    // disturbed.
    bodyA->SetAwake(true);
}

// Drops the pointer without destroying the joint, unlike Release, and asks for a new one.
void HingeJoint2D::ForgetPhysics() {
    joint_ = nullptr;
    dirty_ = true;
}

std::unique_ptr<Component> HingeJoint2D::Clone() const {
    auto copy = std::make_unique<HingeJoint2D>();
    copy->connectedBody_ = connectedBody_;
    copy->anchor_ = anchor_;
    copy->connectedAnchor_ = connectedAnchor_;
    copy->autoConfigure_ = autoConfigure_;
    return copy;
}

}  // namespace engine
