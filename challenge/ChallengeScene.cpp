/*
 * Assembles the Challenge scene in code and returns its form. The manager gets its board list and
 * screw template here, before its Start uses them, and is then passed to the form.
 */
#include "challenge/ChallengeScene.h"

#include "challenge/ChallengeGamePlay.h"
#include "challenge/ChallengeLevelManager.h"
#include "challenge/ChallengePieces.h"
#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

FormChallenge* ChallengeScene::Build() {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Equals ChallengeLevel::MIN_HALF_HEIGHT. SetupCamera replaces it once a board is dealt;
    // without a playable board this size stays.
    camera->orthographicSize = 12;
    camera->backgroundColor = engine::Color(0.2f, 0.27f, 0.38f, 1);

    ChallengePieces::RegisterSprites();
    auto* managerObject = engine::GameObject::Create("ChallengeLevelManager");
    auto* manager = managerObject->AddComponent<ChallengeLevelManager>();
    manager->challengeLevelSO = ChallengeLevelScript::Load();
    manager->challengeScrew = ChallengePieces::ScrewTemplate();

    // The tap reader shares the manager's object, and the effect below is a child of it, so they
    // live and go together.
    auto* play = managerObject->AddComponent<ChallengeGamePlay>();
    auto* fxObject = engine::GameObject::Create("ClickFx", managerObject->transform());
    auto* fx = fxObject->AddComponent<engine::ParticleSystem>();
    // Left on, the burst would fire as the scene opens, before any tap.
    fx->playOnAwake = false;
    fx->bursts = {engine::ParticleBurst{0, 8}};
    fx->startSpeed = engine::Vector2(1.5f, 3.5f);
    fx->startSize = engine::Vector2(0.15f, 0.3f);
    fx->startLifetime = engine::Vector2(0.25f, 0.45f);
    fx->startColor = engine::Color(1, 1, 1, 0.9f);
    fx->startColor2 = engine::Color(1, 0.92f, 0.6f, 0.9f);
    fx->sortingOrder = 60;
    play->clickFx = fx;

    return FormChallenge::Create(manager);
}
