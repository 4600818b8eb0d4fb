/*
 * Finds the body and transform behind a ray hit, preferring the attached body's transform to the
 * collider's own and returning null without a collider.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const {
    if (!collider) return nullptr;
    Rigidbody2D* body = collider->attachedRigidbody();
    return body ? body->transform() : collider->transform();
}

}  // namespace engine
