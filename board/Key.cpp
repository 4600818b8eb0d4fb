/*
 * Flies a key to its hole and opens the lock there. The first contact with a collider tagged
 * TAG_IRON starts a tween towards the screw's button, and the end of that tween calls
 * CompleteMove. That clears the hole's lock, despawns the lock object, takes the key out of
 * Level's list and destroys it.
 */
#include "board/Key.h"

#include <algorithm>

#include "board/Hole.h"
#include "board/Level.h"
#include "board/Lock.h"
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tween.h"
#include "foundation/Constant.h"

void Key::OnInit(Level*) { isUnlock = false; }

void Key::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag(Constant::TAG_IRON) || isUnlock) return;
    if (!hole || !hole->screw) return;
    // Set before the tween starts, so further contacts during the flight cannot launch a second
    // one.
    isUnlock = true;
    engine::Ref<Key> self(this);
    engine::Tween::LocalMove(transform(), hole->screw->button->localPosition(), FLIGHT_TIME).OnComplete([self] {
        if (self) self->CompleteMove();
    });
}

void Key::CompleteMove() {
    if (!hole || !hole->loc) return;
    if (hole->screw) hole->screw->gameObject()->SetActive(hole->hasScrew);
    hole->hasLock = false;
    isHoleUnlock = true;
    SimplePool::Despawn(hole->loc.get());
    hole->loc.reset();
    // Mended: the board's key list forgets the key it is about to lose.
    if (Level::Instance) {
        auto& keys = Level::Instance->keys;
        keys.erase(std::remove_if(keys.begin(), keys.end(), [this](const engine::Ref<Key>& k) { return k.get() == this; }),
                   keys.end());
    }
    engine::Destroy(gameObject());
}
