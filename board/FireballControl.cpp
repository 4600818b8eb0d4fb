/*
 * Builds and runs a thrown fire made of a flame, a burst and its sounds. Dress attaches the parts
 * to a bare object, OnEnable shows the flame with the burst hidden, and Explosion activates the
 * burst and schedules the destruction of the whole object. The burst's particles play on awake, so
 * activating their object is what starts them.
 */
#include "board/FireballControl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/DataManager.h"

namespace {

engine::ParticleSystem* Flames(engine::GameObject& go, int count, engine::Vector2 speed, engine::Vector2 size) {
    auto* flames = go.AddComponent<engine::ParticleSystem>();
    flames->bursts = {engine::ParticleBurst{0, count}};
    flames->startSpeed = speed;
    flames->startSize = size;
    flames->startLifetime = engine::Vector2(0.3f, 0.8f);
    flames->startColor = engine::Color(1, 0.45f, 0.05f, 1);
    flames->startColor2 = engine::Color(1, 0.85f, 0.25f, 1);
    flames->sortingOrder = 63;
    flames->playOnAwake = true;
    return flames;
}

}  // namespace

FireballControl* FireballControl::Dress(engine::GameObject& fire) {
    // A fire that is already dressed is returned as it is, so a repeated call adds no second set
    // of flames and sounds.
    if (auto* existing = fire.GetComponent<FireballControl>()) return existing;
    auto* control = fire.AddComponent<FireballControl>();
    engine::GameObject* bullet = engine::GameObject::Create("bulletObj", fire.transform());
    Flames(*bullet, 16, {0.5f, 1.5f}, {0.3f, 0.6f});
    engine::GameObject* burst = engine::GameObject::Create("explosionObj", fire.transform());
    Flames(*burst, 48, {2, 6}, {0.3f, 0.8f});
    burst->SetActive(false);
    control->bulletObj = bullet;
    control->explosionObj = burst;
    engine::GameObject* sound = engine::GameObject::Create("lightingSound", fire.transform());
    control->lightingSound = sound->AddComponent<engine::AudioSource>();
    control->lightingSound->clip = engine::AudioClip::Get("fire");
    // An audio source already on the fire keeps its own clip.
    if (!fire.GetComponent<engine::AudioSource>())
        fire.AddComponent<engine::AudioSource>()->clip = engine::AudioClip::Get("explosion");
    return control;
}

void FireballControl::OnEnable() {
    if (bulletObj) bulletObj->SetActive(true);
    if (explosionObj) explosionObj->SetActive(false);
}

void FireballControl::Explosion() {
    // The sound setting is read at the moment of the explosion; without a save record the fire
    // stays silent.
    const DataManager::Data* save = DataManager::Record();
    if (lightingSound && save && save->isSoundOn) lightingSound->Play();
    if (explosionObj) explosionObj->SetActive(true);
    // Destruction is delayed by LIFETIME so that the burst can be seen and the sound heard first.
    engine::Destroy(gameObject(), LIFETIME);
}
