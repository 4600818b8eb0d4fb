#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class HingeJoint2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D body. Colliders on this object and on children without a body of their own move with it.
// Dynamic bodies write their pose into the transform after each physics step; writing the
// transform moves the body (of any type) at the next step.
class Rigidbody2D : public Component {
public:
    static constexpr float DEFAULT_ANGULAR_DRAG = 0.05f;

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    // Switchable at any time; writing the current type does nothing.
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // A velocity set on a static body is kept and applied when the body turns dynamic or kinematic.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // An unsimulated body takes no part in steps, contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);
    // Mass of a dynamic body (1 unless set); its colliders spread it over their shapes.
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Damping of a moving body's linear and angular velocity, per second (0 for none); the angular
    // default is the world's. Negative or non-finite values are taken as 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);

    // Pose of the body (the transform's until the body exists); rotation in degrees.
    Vector2 position() const;
    float rotation() const;

    // Forces act over the next step; impulses change the velocity at once. Ignored unless dynamic.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);

    std::unique_ptr<Component> Clone() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyType();
    void SyncFromTransform();
    void WriteToTransform();
    void ForgetPhysics();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    bool simulated_ = true;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = DEFAULT_ANGULAR_DRAG;

    b2Body* body_ = nullptr;
    bool wanted_ = false;  // live: should have a body
    int registryIndex_ = -1;
    uint64_t syncedVersion_ = 0;
    Vector2 writtenPosition_;
    float writtenAngle_ = 0;
    std::vector<Collider2D*> colliders_;
};

}  // namespace engine
