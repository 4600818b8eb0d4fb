#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

// The hammer booster's hammer: it strikes, and its shock wave blasts the loose plates away.
class BoosterHammerControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> shockWaveFX;
    engine::Ref<engine::SkeletonAnimation> hammerSkeleton;
    engine::Ref<engine::AudioSource> hammerSound;

    void PlayHammerAttack();

private:
    engine::Routine IEAttack();
};
