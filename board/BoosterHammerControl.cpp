/*
 * Plays one hammer strike as a coroutine. PlayHammerAttack hides the shock wave and starts
 * IEAttack, which swings the hammer, waits for the blow, sets off vibration, dust, sound and blast
 * in the same frame, and then removes the hammer. A missing effect is skipped without stopping the
 * rest.
 */
#include "board/BoosterHammerControl.h"

#include <algorithm>

#include "board/Iron.h"
#include "board/Level.h"
#include "board/ObjectShaker.h"
#include "board/WarningNoMoveControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/VibrationManager.h"

void BoosterHammerControl::PlayHammerAttack() {
    if (shockWaveFX) shockWaveFX->SetActive(false);
    StartCoroutine(IEAttack());
}

engine::Routine BoosterHammerControl::IEAttack() {
    co_await engine::WaitForSeconds(0.15f);
    if (hammerSkeleton) {
        hammerSkeleton->ClearTrack(0);
        hammerSkeleton->AddAnimation(0, "Hammer", false, 0);
    }
    co_await engine::WaitForEndOfFrame();
    // Times the blow to fall inside the swing, which MakeHammer makes 0.45 seconds long.
    co_await engine::WaitForSeconds(0.28f);
    VibrationManager::TriggerVibrate();
    if (shockWaveFX) shockWaveFX->SetActive(true);
    const DataManager::Data* save = DataManager::Record();
    if (hammerSound && save && save->isSoundOn) hammerSound->Play();
    // The blast starts where the dust appears, or at the hammer itself when there is no shock wave
    // object.
    engine::Vector3 at = shockWaveFX ? shockWaveFX->transform()->position() : transform()->position();
    if (ObjectShaker::Instance) ObjectShaker::Instance->Explosion(at.x, at.y);
    co_await engine::WaitForSeconds(1);
    gameObject()->SetActive(false);
    // The delay of 1 second outlasts the 0.2 second sequence below, whose end resets the no-move
    // check.
    engine::Destroy(gameObject(), 1);
    engine::Sequence out = engine::Tween::NewSequence(transform());
    out.Append(engine::Tween::Scale(transform(), 1.05f, 0.05f));
    out.Append(engine::Tween::Scale(transform(), 0.0f, 0.15f));
    out.OnComplete([] {
        if (WarningNoMoveControl* warning = WarningNoMoveControl::Peek()) warning->ResetCheckHole();
    });
}
