#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Routine;
}

class Iron;

// Moves the whole board as one body: jolts, shakes, rocks or half-turns it, and blasts loose plates
// away from a point with a pulse of the board's scale. It sits on the board root: the pieces that
// move with the board become its children, plates that must not (falling ones) are detached.
class ObjectShaker : public engine::Component {
public:
    // The last shaker that woke.
    static inline engine::Ref<ObjectShaker> Instance;

    // Lengths of the tables below are in the table's units; our boards are drawn BOARD_SCALE larger.
    static float Units(float tableUnits);

    std::vector<engine::Ref<Iron>> childRigidbodies;
    float vibrationDuration = 0.25f;
    float vibrationMagnitude = 18.0f;  // degrees
    float explosionForce;
    float explosionRadius;

    ObjectShaker();
    void Awake() override;
    void OnDestroy() override;

    // Gathers the whole board under the shaker; plates that hinge or fall are detached.
    void SetupShake();
    // Plates with a holding pin become children of the shaker; every other plate goes to the scene root.
    void SetupIron();
    // childRigidbodies = the plates whose body is not static.
    void SetupIron2();
    // Pushes every loose plate within explosionRadius away from (x, y), then pulses the board's scale.
    void Explosion(float x, float y);
    // The impulse a plate at that distance from the blast gets (0 at the centre and beyond the radius).
    float ImpulseAt(float distance) const;
    void Shake();
    void ShakePosition(float duration);
    void ShakeRotation();
    void Rotate360();

    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::Routine Vibrate();
    void ScalePulse(float at);
    void PrepareMotion();
};
