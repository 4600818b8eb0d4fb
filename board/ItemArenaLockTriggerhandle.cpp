/*
 * Filters physics contacts down to tagged plates with a dynamic body and passes them on as codes
 * through TriigerAction, once Ready has been set from outside.
 */
#include "board/ItemArenaLockTriggerhandle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/Constant.h"

namespace {

bool MovingPlate(engine::Collider2D* other) {
    if (!other || other->gameObject()->tag != Constant::TAG_IRON) return false;
    engine::Rigidbody2D* body = other->attachedRigidbody();
    return body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
}

}  // namespace

void ItemArenaLockTriggerhandle::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!Ready || !MovingPlate(other)) return;
    engine::Ref<engine::Collider2D> ref(other);
    // The list is not emptied here, so a plate that leaves and returns counts once. One that
    // entered before Ready was not stored and can still count later.
    if (std::find(TriggerObj.begin(), TriggerObj.end(), ref) != TriggerObj.end()) return;
    TriggerObj.push_back(ref);
    if (TriigerAction) TriigerAction(1);
}

void ItemArenaLockTriggerhandle::OnTriggerExit2D(engine::Collider2D* other) {
    if (!Ready || !MovingPlate(other)) return;
    if (TriigerAction) TriigerAction(2);
}
