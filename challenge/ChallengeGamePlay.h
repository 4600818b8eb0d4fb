#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {
class ParticleSystem;
}  // namespace engine
class ChallengeScrew;

// A ray from the camera through a screen point.
struct ChallengeRay {
    engine::Vector3 origin;
    engine::Vector3 direction{0, 0, 1};
};

// The challenge board's tap reader: a tap on a screw lifts it (dropping the one lifted before), a tap on
// a hole sends the lifted screw there, a tap elsewhere drops it.
class ChallengeGamePlay : public engine::Component {
public:
    engine::LayerMask holeLayer;
    engine::LayerMask screwLayer;
    ChallengeRay ray;
    engine::RaycastHit2D hitHole;
    engine::RaycastHit2D hitScrew;
    engine::Ref<ChallengeScrew> currentScrew;
    engine::Ref<engine::ParticleSystem> clickFx;

    void Awake() override;
    void Update() override;
    // One tap at a screen point (pixels, top-left origin), as the frame's pointer press gives it.
    void Tap(engine::Vector3 screenPoint);
};
