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
    static constexpr float BLAST_RADIUS = 8;
    static constexpr float BLAST_FORCE = 30;

    engine::Ref<engine::GameObject> shockWaveFX;
    engine::Ref<engine::SkeletonAnimation> hammerSkeleton;
    engine::Ref<engine::AudioSource> hammerSound;

    void PlayHammerAttack();
    // Every loose plate (hinged or falling) within BLAST_RADIUS of the point gets an impulse away from
    // it, strongest at the centre; returns how many.
    static int Blast(engine::Vector2 point);

private:
    engine::Routine IEAttack();
};
