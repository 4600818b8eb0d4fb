/*
 * Judges one collider, by its trigger flag first and then by its layer's bit.
 */
#include "engine/physics/ContactFilter2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

bool ContactFilter2D::Accepts(const Collider2D& collider) const {
    if (!useTriggers && collider.isTrigger()) return false;
    if (!useLayerMask) return true;
    int layer = collider.gameObject()->layer;
    // Mask 5 accepts layers 0 and 2; the range test keeps the shift defined.
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

}  // namespace engine
