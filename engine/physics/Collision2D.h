#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// One point of a contact, seen from the object that receives the callback.
struct ContactPoint2D {
    Vector2 point;          // world position
    Vector2 normal;         // unit, pointing from the other collider towards this one
    float separation = 0;   // negative while the shapes overlap
    Vector2 relativeVelocity;
};

// What OnCollisionEnter2D receives. As in the original engine, `collider` and `rigidbody` are the
// other (incoming) object's; `otherCollider` and `otherRigidbody` are the receiver's own.
class Collision2D {
public:
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> rigidbody;
    Ref<Rigidbody2D> otherRigidbody;
    Vector2 relativeVelocity;  // the other body's velocity minus the receiver's
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Contact i; a zero contact when there is none.
    ContactPoint2D GetContact(int index) const;
    // The other object.
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
