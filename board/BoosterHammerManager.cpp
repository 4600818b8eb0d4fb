/*
 * Builds hammers and flies them to the strike point. Ensure makes a manager with an inactive
 * template hammer, of which only the position is used afterwards; each ShowBoosterHammer call
 * builds a separate hammer there, animates it and lets its BoosterHammerControl strike and destroy
 * it.
 */
#include "board/BoosterHammerManager.h"

#include "board/BoosterHammerControl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SkeletonData.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"

void BoosterHammerManager::Awake() { Intance = this; }

void BoosterHammerManager::OnDestroy() {
    // Clears the reference only if it still points here, so destroying an older manager does not
    // drop a newer one.
    if (Intance.get() == this) Intance.reset();
}

engine::GameObject* BoosterHammerManager::MakeHammer(engine::Transform* parent) {
    engine::GameObject* hammer = engine::GameObject::Create("Hammer", parent);
    auto* skeleton = hammer->AddComponent<engine::SkeletonAnimation>();
    // The skeleton is made and registered on first use; later hammers find it by name and share
    // it.
    auto data = engine::SkeletonData::Get("hammer");
    if (!data) {
        data = engine::SkeletonData::Create("hammer", engine::Sprites::Get("icon/hammer"));
        data->AddAnimation("Hammer", 0.45f, engine::SkeletonMotion::Swing, 40);
        engine::SkeletonData::Register(data);
    }
    skeleton->skeletonData = data;
    skeleton->sortingOrder = 70;
    skeleton->color = engine::Color(0.85f, 0.55f, 0.3f, 1);
    auto* control = hammer->AddComponent<BoosterHammerControl>();
    control->hammerSkeleton = skeleton;
    engine::GameObject* wave = engine::GameObject::Create("shockWaveFX", hammer->transform());
    // This offset also places the blast, since IEAttack reads the position of this object.
    wave->transform()->SetLocalPosition({-0.6f, -0.9f, 0});
    auto* dust = wave->AddComponent<engine::ParticleSystem>();
    dust->bursts = {engine::ParticleBurst{0, 36}};
    dust->startSpeed = engine::Vector2(3, 8);
    dust->startSize = engine::Vector2(0.2f, 0.5f);
    dust->startColor = engine::Color(1, 1, 1, 0.9f);
    dust->sortingOrder = 69;
    dust->playOnAwake = true;
    // Kept inactive until the blow, when IEAttack switches it on and the dust plays.
    wave->SetActive(false);
    control->shockWaveFX = wave;
    engine::GameObject* sound = engine::GameObject::Create("hammerSound", hammer->transform());
    control->hammerSound = sound->AddComponent<engine::AudioSource>();
    control->hammerSound->clip = engine::AudioClip::Get("hammer");
    return hammer;
}

BoosterHammerManager* BoosterHammerManager::Ensure() {
    if (Intance) return Intance.get();
    engine::GameObject* go = engine::GameObject::Create("BoosterHammerManager");
    auto* manager = go->AddComponent<BoosterHammerManager>();
    engine::GameObject* hammer = MakeHammer(go->transform());
    hammer->transform()->SetPosition({4, -6, 0});
    hammer->SetActive(false);
    manager->hammerObj = hammer;
    return manager;
}

engine::GameObject* BoosterHammerManager::ShowBoosterHammer() {
    if (!hammerObj) return nullptr;
    // A fresh hammer per use, where the template waits.
    engine::GameObject* hammer = MakeHammer(nullptr);
    hammer->transform()->SetPositionAndRotation(hammerObj->transform()->position(), engine::Quaternion::identity());
    // Starts at zero size so that the first scale step makes the hammer pop up from nothing.
    hammer->transform()->SetLocalScale(engine::Vector3::zero());
    hammer->SetActive(true);
    engine::Transform* t = hammer->transform();
    // The callback holds a reference rather than a raw pointer, so it does nothing if the hammer
    // is destroyed in flight.
    engine::Ref<BoosterHammerControl> control(hammer->GetComponent<BoosterHammerControl>());
    engine::Sequence flight = engine::Tween::NewSequence(t);
    // The steps run one after another: 0.1 + 0.25 + 0.1 + 0.05 + 0.1 + 1 = 1.6 seconds before the
    // attack starts.
    flight.AppendInterval(0.1f);
    flight.Append(engine::Tween::Scale(t, 1.05f, 0.25f));
    flight.Append(engine::Tween::Scale(t, 0.95f, 0.1f));
    flight.Append(engine::Tween::Scale(t, 1.0f, 0.05f));
    flight.AppendInterval(0.1f);
    flight.Append(engine::Tween::Move(t, engine::Vector3(0, STRIKE_Y, 0), 1));
    flight.OnComplete([control] {
        if (control) control->PlayHammerAttack();
    });
    return hammer;
}
