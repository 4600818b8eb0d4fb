/*
 * Builds a ring of keys round the lock, spends them one by one as the trigger reports plates, and
 * lets the lock fall after the last. Start lays out the ring and arms the trigger after
 * READY_DELAY, while the trigger's callback lives from enable to disable. Two counters keep the
 * stages apart: m_CurrentNumberKey rises as soon as a key is spent, IndexVfxTrigger grows when its
 * slide has ended. IeDow waits on the second, so the lock does not drop while a key is still
 * moving.
 */
#include "board/ItemArenaLockContronler.h"

#include <cmath>

#include "board/ItemArenaLockTriggerhandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

void ItemArenaLockContronler::Start() { StartCoroutine(IEStartLock()); }

engine::Routine ItemArenaLockContronler::IEStartLock() {
    if (handleTrigger && AllLocks) AllLocks->SetParent(handleTrigger->transform(), true);
    InitKey();
    IndexVfxTrigger.clear();
    co_await engine::WaitForSeconds(READY_DELAY);
    if (handleTrigger) handleTrigger->Ready = true;
}

void ItemArenaLockContronler::OnEnable() {
    if (!handleTrigger) return;
    engine::Ref<ItemArenaLockContronler> self(this);
    handleTrigger->TriigerAction = [self](int id) {
        if (self) self->OnTriigerIron(id);
    };
}

void ItemArenaLockContronler::OnDisable() {
    if (handleTrigger) handleTrigger->TriigerAction = nullptr;
}

// Spreads the keys evenly on a circle, starting at the right and going anticlockwise: for count 3,
// index 1 is at 120 degrees, about (-0.275, 0.476). The count must not be 0, which InitKey's loop
// ensures.
engine::Vector3 ItemArenaLockContronler::GetFormationPosition(int count, int formationIndex) const {
    float a = 2 * engine::Mathf::PI * static_cast<float>(formationIndex) / static_cast<float>(count);
    return {KEY_RADIUS * std::cos(a), KEY_RADIUS * std::sin(a), 0};
}

void ItemArenaLockContronler::InitKey() {
    if (lockRenderer && NumberKey >= 1 && NumberKey <= static_cast<int>(lockSprites.size()))
        lockRenderer->sprite = engine::Sprites::Get(lockSprites[static_cast<size_t>(NumberKey - 1)]);
    m_CurrentNumberKey = 0;
    for (auto& [index, key] : keys)
        if (key) {
            key->SetParent(nullptr);
            engine::Destroy(key->gameObject());
        }
    keys.clear();
    if (!keyTemp || !transParentKey) return;
    engine::Vector3 lockAt = transLock ? transLock->localPosition() : engine::Vector3::zero();
    for (int k = 0; k < NumberKey; ++k) {
        engine::GameObject* key = engine::Instantiate(*keyTemp, transParentKey.get());
        engine::Vector3 at = GetFormationPosition(NumberKey, k);
        key->transform()->SetLocalPosition(at);
        // Turns the key's local x axis towards the lock: a key at (0.55, 0) with the lock at the
        // origin gets 180 degrees.
        float angle = std::atan2(lockAt.y - at.y, lockAt.x - at.x) * engine::Mathf::Rad2Deg;
        key->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
        key->transform()->SetSiblingIndex(0);
        key->SetActive(true);
        keys[k] = key->transform();
    }
}

void ItemArenaLockContronler::OnTriigerIron(int id) {
    if (id != 1) return;
    VfxTrigger(m_CurrentNumberKey);
    ++m_CurrentNumberKey;
    if (NumberKey - m_CurrentNumberKey <= 0) StartCoroutine(IeDow());
}

// Spends a key and returns how many are left, but unlike OnTriigerIron it does not start IeDow at
// zero.
int ItemArenaLockContronler::TriigerIron() {
    VfxTrigger(m_CurrentNumberKey);
    ++m_CurrentNumberKey;
    return NumberKey - m_CurrentNumberKey;
}

void ItemArenaLockContronler::VfxTrigger(int a) {
    auto it = keys.find(a);
    if (it == keys.end() || !it->second) return;
    engine::Transform* key = it->second.get();
    engine::Vector3 lockAt = transLock ? transLock->localPosition() : engine::Vector3::zero();
    engine::Vector3 toLock = lockAt - key->localPosition();
    engine::Vector3 direction = toLock.magnitude() < 0.00001f ? engine::Vector3::zero() : toLock.normalized();
    engine::Ref<ItemArenaLockContronler> self(this);
    // The index is stored when the slide ends, since IeDow takes the size of this list as the
    // number of keys that have arrived.
    engine::Tween::LocalMove(key, key->localPosition() + direction * KEY_SLIDE, KEY_SLIDE_TIME).OnComplete([self, a] {
        if (!self) return;
        if (self->vfx) self->vfx->Play();
        self->IndexVfxTrigger.push_back(a);
    });
}

engine::Routine ItemArenaLockContronler::IeDow() {
    while (true) {
        if (static_cast<int>(IndexVfxTrigger.size()) == NumberKey) {
            if (opened) co_return;  // spent keys beyond the count restart this routine; it opens once
            opened = true;
            if (rb2d) rb2d->SetBodyType(engine::RigidbodyType2D::Dynamic);
            // The picture falls with the lock's body.
            if (AllLocks && rb2d) AllLocks->SetParent(rb2d->transform(), true);
            co_return;
        }
        // The last slide takes KEY_SLIDE_TIME, so the check is repeated until the list is full.
        co_await engine::WaitForSeconds(OPEN_CHECK);
    }
}
