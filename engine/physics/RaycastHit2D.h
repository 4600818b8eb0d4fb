#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// The first collider a ray meets; tests false when nothing was hit.
struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the ray's length
    Ref<Collider2D> collider;

    explicit operator bool() const { return static_cast<bool>(collider); }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
