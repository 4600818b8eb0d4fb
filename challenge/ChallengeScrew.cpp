/*
 * Animates one screw through lift, travel and drop, and reports to its ChallengeLevel when it
 * leaves or reaches a hole of its colour. PullUp must come first: PullDown does nothing unless
 * isOn is set, and MoveToChallengeHole ends in PullDown. The flags isTravel and isDrop cover the
 * two tweened stages that ChallengeLevel::IsMoving watches.
 */
#include "challenge/ChallengeScrew.h"

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"

using engine::Vector3;

void ChallengeScrew::SetupScrew(ChallengeHole* newHole, int newId, engine::Color newColor) {
    currentChallengeHole = newHole;
    screwId = newId;
    if (screwRend) screwRend->color = newColor;
    if (bodyRend) bodyRend->color = newColor;
}

ChallengeLevel* ChallengeScrew::Level() const { return GetComponentInParent<ChallengeLevel>(); }

void ChallengeScrew::SetOrder(int order) {
    if (screwRend) screwRend->sortingOrder = order;
    if (bodyRend) bodyRend->sortingOrder = order - 1;
}

void ChallengeScrew::PullUp() {
    // A second lift would move the screw forward again and take its match off the count twice.
    if (isOn) return;
    SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
    VibrationManager::TriggerVibrate();
    isOn = true;
    SetOrder(ORDER_LIFTED);
    if (screwTf) screwTf->SetPosition(screwTf->position() + Vector3(0, 0, -LIFT_DEPTH));
    if (screwHead) engine::Tween::LocalMoveY(screwHead.get(), HEAD_UP, speed);
    if (screwHeadRotate)
        engine::Tween::LocalRotateZ(screwHeadRotate.get(), 360, speed,
                                    engine::RotateMode::FastBeyond360);
    if (screwBody) engine::Tween::LocalMoveY(screwBody.get(), BODY_DOWN, speed);
    // currentChallengeHole is still the hole being left, so a screw that was matched there gives
    // its point back.
    CheckMatch(true);
}

void ChallengeScrew::MoveToChallengeHole(ChallengeHole* hole) {
    // No hole, or the one it came from, means dropping back in place; landing then restores a
    // point the lift took.
    if (!hole || hole == currentChallengeHole.get()) {
        PullDown();
        return;
    }
    isTravel = true;
    engine::Ref<ChallengeScrew> self(this);
    engine::Ref<ChallengeHole> target(hole);
    // The target keeps the lifted depth, because the landing adds LIFT_DEPTH back. With the hole
    // at z = 0 the screw travels to -LIFT_DEPTH and ends at 0.
    Vector3 end = hole->transform()->position() + Vector3(0, 0, -LIFT_DEPTH);
    engine::Tween::Move(screwTf ? screwTf.get() : transform(), end, TRAVEL_TIME).OnComplete([self, target] {
        if (!self) return;
        self->isTravel = false;
        // The hole changes on arrival, before the drop, so the landing is matched against the new
        // one. If the target is gone, the old hole stays.
        if (target) self->currentChallengeHole = target;
        self->PullDown();
    });
}

void ChallengeScrew::PullDown() {
    if (!isOn) return;
    // Shuts the play gate for the length of the drop; the landing opens it again.
    if (FormChallenge* form = FormChallenge::Current()) form->isBlockPlay = true;
    SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
    VibrationManager::TriggerVibrate();
    isOn = false;
    isDrop = true;
    if (screwHead) engine::Tween::LocalMoveY(screwHead.get(), 0, speed);
    if (screwHeadRotate)
        engine::Tween::LocalRotateZ(screwHeadRotate.get(), -360, speed,
                                    engine::RotateMode::FastBeyond360);
    engine::Ref<ChallengeScrew> self(this);
    // Runs when the body's tween ends, or at once for a screw without a body. The screw may have
    // been destroyed by then, hence the Ref.
    auto landed = [self] {
        if (!self) return;
        self->isDrop = false;
        if (self->screwTf) self->screwTf->SetPosition(self->screwTf->position() + Vector3(0, 0, LIFT_DEPTH));
        self->SetOrder(ORDER_REST);
        // A pause that came during the drop keeps the gate shut.
        if (FormChallenge* form = FormChallenge::Current(); form && !form->isPaused) form->isBlockPlay = false;
        // Counted last, when the screw is at rest and the gate is handled, because this call can
        // set off the win.
        self->CheckMatch(false);
    };
    if (screwBody)
        engine::Tween::LocalMoveY(screwBody.get(), 0, speed).OnComplete(landed);
    else
        landed();
}

// Example with target 5 and count 5 - 1 = 4: lifting a matched screw gives 3, landing it on
// another hole of its colour gives 4 again, and landing it on a different colour leaves 3.
void ChallengeScrew::CheckMatch(bool lifted) {
    if (!currentChallengeHole || currentChallengeHole->holeTypeId != screwId) return;
    if (ChallengeLevel* level = Level()) level->UpdateTarget(lifted ? -1 : 1);
}
