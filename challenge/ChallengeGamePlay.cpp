/*
 * Turns each pointer press into one action on the lifted screw, held in currentScrew, which is
 * empty when none is up. Update drops presses while the form blocks play, and Tap drops them while
 * a screw is moving. Screws are tested before holes, so a screw sitting over a hole takes the tap.
 */
#include "challenge/ChallengeGamePlay.h"

#include "board/BoardLayers.h"
#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengeLevelManager.h"
#include "challenge/ChallengeScrew.h"
#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

// A mask left at 0 gets its default from the layer number, as a single bit: layer 3 would give 8.
// A mask set beforehand is kept.
void ChallengeGamePlay::Awake() {
    if (holeLayer == 0) holeLayer = 1 << BoardLayers::Layer(BoardLayers::HOLE);
    if (screwLayer == 0) screwLayer = 1 << BoardLayers::Layer(BoardLayers::SCREW);
}

void ChallengeGamePlay::Update() {
    if (FormChallenge* form = FormChallenge::Current(); form && form->isBlockPlay) return;
    if (!engine::Input::GetMouseButtonDown(0)) return;
    Tap(engine::Input::mousePosition());
}

void ChallengeGamePlay::Tap(engine::Vector3 screenPoint) {
    // A tap while a screw travels could send a second screw onto the same hole, and one during a drop
    // could lift the dropping screw before it has been counted.
    ChallengeLevelManager* manager = ChallengeLevelManager::Peek();
    if (manager && manager->currentLevel && manager->currentLevel->IsMoving()) return;

    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vector3 world = camera->ScreenToWorldPoint(screenPoint);
    // The effect plays at the tapped point, even when nothing is hit there.
    if (clickFx) {
        clickFx->transform()->SetPosition({world.x, world.y, 0});
        clickFx->transform()->SetRotation(engine::Quaternion::identity());
        clickFx->Play();
    }
    ray = {world, {0, 0, 1}};
    const engine::Vector2 origin(ray.origin.x, ray.origin.y);
    const engine::Vector2 direction(ray.direction.x, ray.direction.y);

    hitScrew = engine::Physics2D::Raycast(origin, direction, engine::Physics2D::Infinity, screwLayer);
    if (hitScrew) {
        ChallengeScrew* screw = hitScrew.collider->GetComponent<ChallengeScrew>();
        // The old screw goes down before another is lifted, so at most one is up. Tapping the
        // lifted screw again falls through to the reset and just drops it.
        if (currentScrew) currentScrew->PullDown();
        if (screw && screw != currentScrew.get()) {
            screw->PullUp();
            currentScrew = screw;
            return;
        }
        currentScrew.reset();
        return;
    }

    hitHole = engine::Physics2D::Raycast(origin, direction, engine::Physics2D::Infinity, holeLayer);
    if (hitHole) {
        if (!currentScrew) return;
        currentScrew->MoveToChallengeHole(hitHole.collider->GetComponent<ChallengeHole>());
        // The screw has been sent off and is no longer the lifted one, so the next tap must not
        // drop or resend it.
        currentScrew.reset();
        return;
    }
    if (currentScrew) currentScrew->PullDown();
    currentScrew.reset();
}
