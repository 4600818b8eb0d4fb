/*
 * Gives checked access to the contacts and to the other object; both object lookups give null
 * without a collider.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

ContactPoint2D Collision2D::GetContact(int index) const {
    // Negative values are refused before the cast, which would turn them into huge indices.
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<size_t>(index)];
}

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
