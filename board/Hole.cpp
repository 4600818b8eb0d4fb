/*
 * Fills a hole from the object pools when a board is built, then keeps its screw, collider and
 * flags in step. OnInit reads the has... flags to choose the pieces to spawn, so they must be set
 * before it runs. From then on hasScrew decides both whether the screw object shows and whether
 * the collider is a trigger. Undo is a stack: AddDataUndo pushes, SetUndoState rewrites the top
 * entry and UnDo pops it.
 */
#include "board/Hole.h"

#include "board/AdsHole.h"
#include "board/IceScrew.h"
#include "board/Level.h"
#include "board/Lock.h"
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

void Hole::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (!collider) collider = GetComponent<engine::Collider2D>();
}

void Hole::OnInit(Level* level) {
    holeUndoModels = {};
    // Solid while a screw sits here, a trigger while the hole is empty; UnDo applies the same
    // rule.
    if (collider) collider->SetIsTrigger(!hasScrew);
    engine::Vector3 position = transform()->position();
    Screw* spawned = nullptr;
    if (hasIce) {
        IceScrew* ice = SimplePool::Spawn<IceScrew>(PoolType::IceScrew, position, engine::Quaternion::identity());
        // A piece reused from the pool keeps the last board's ice until this board gives it fresh ice.
        if (ice) ice->ResetIce();
        spawned = ice;
    } else {
        spawned = SimplePool::Spawn<Screw>(PoolType::Screw, position, engine::Quaternion::identity());
    }
    screw = spawned;
    if (spawned) {
        spawned->OnInit(this);
        spawned->transform()->SetPosition(position);
        spawned->positionButton = position;
        spawned->PullDown();
        // An empty hole gets a screw too, only hidden, so UnDo can show it later without spawning
        // one.
        spawned->gameObject()->SetActive(hasScrew);
        if (level) level->screws.push_back(engine::Ref<Screw>(spawned));
    }
    if (hasLock) {
        loc = SimplePool::Spawn<Lock>(PoolType::Lock, position, engine::Quaternion::identity());
        if (loc) loc->transform()->SetPosition(position);
        // Must follow the SetActive above: a locked hole hides its screw even when hasScrew is
        // true.
        if (spawned) spawned->gameObject()->SetActive(false);
    }
    if (hasAdsHole) {
        adsHole = SimplePool::Spawn<AdsHole>(PoolType::AdsHole, position + ADS_BADGE_OFFSET,
                                             engine::Quaternion::identity());
        if (adsHole) {
            adsHole->transform()->SetPosition(position + ADS_BADGE_OFFSET);
            adsHole->OnInit(this);
            if (level) {
                level->allAdsHoles.push_back(adsHole);
                level->adsHoles.push_back(adsHole);
            }
        }
    }
}

void Hole::InitSkin() {
    if (Level::Instance) UpdateHoleSkin(Level::Instance->currentBackMaterial);
}

void Hole::UpdateHoleSkin(const std::shared_ptr<engine::Material>& material) {
    if (holeRend && material) holeRend->SetMaterial(material);
}

void Hole::AddDataUndo() {
    holeUndoModels.push({UndoManager::Ins()->CurrentCoutMove(), hasScrew, hasLock});
}

void Hole::UnDo() {
    if (holeUndoModels.empty()) return;
    HoleUndoModel snapshot = holeUndoModels.top();
    holeUndoModels.pop();
    hasScrew = snapshot.hasScrew;
    if (screw) screw->gameObject()->SetActive(hasScrew);
    if (collider) collider->SetIsTrigger(!hasScrew);
    if (hasScrew && screw) screw->PullDownSlowly();
    // Comes last because it overrides the visibility taken from hasScrew.
    if (hasLock && screw) screw->gameObject()->SetActive(false);
}

// Changes the newest snapshot instead of pushing one, so the next UnDo brings back the present
// hasScrew.
void Hole::SetUndoState() {
    if (holeUndoModels.empty()) return;
    holeUndoModels.top().hasScrew = hasScrew;
}
