/*
 * Asks the physics engine which colliders on the layers of layerMask, triggers included, overlap
 * collider1, and compares the first with collider2. Without collider1 the answer is false.
 */
#include "board/TestOveLap.h"

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"

bool TestOveLap::CheckOverlap() const {
    if (!collider1) return false;
    engine::ContactFilter2D filter;
    filter.useTriggers = true;
    filter.SetLayerMask(layerMask);
    std::vector<engine::Collider2D*> found;
    engine::Physics2D::OverlapCollider(*collider1, filter, found);
    // At most one is gathered: the first one found.
    return !found.empty() && found.front() == collider2.get();
}
