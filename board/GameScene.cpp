/*
 * Assembles the game scene in code: collision layers and shared managers first, then the camera,
 * the piece pools and the play object with its level manager, tap handling and tap effect. A
 * direct start spans a scene load: StartAtLevel stores the number in pendingLevel and loads the
 * scene, and GamePlay::Start then calls ApplyPendingLevel, which writes it to the save before the
 * level is loaded.
 */
#include "board/GameScene.h"

#include "board/BoardLayers.h"
#include "board/BoardPieces.h"
#include "board/CamControl.h"
#include "board/GamePlay.h"
#include "board/LevelManager.h"
#include "board/LoadConfigLevelManager.h"
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"

// The managers are marked to outlive the scene, so each is looked for first and created only if
// absent; building the scene again must not add duplicates.
void GameScene::EnsureFoundation() {
    if (!GameConfig::Peek()) {
        auto* config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        config->isDontDestroy = true;
    }
    if (!DataManager::Peek()) {
        auto* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->isDontDestroy = true;
    }
    if (!GameManager::Peek()) {
        auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->isDontDestroy = true;
    }
    LoadConfigLevelManager::GetOrCreate();
}

void GameScene::BuildPools() {
    BoardPieces::RegisterSprites();
    auto* templates = engine::GameObject::Create("PoolTemplates");
    auto* root = engine::GameObject::Create("Pool");
    // A template must carry a GameUnit, because that component is what the pool is given.
    // Templates and pooled pieces are kept under separate roots.
    auto preload = [&](engine::GameObject* tmpl, int amount) {
        SimplePool::Preload(tmpl->GetComponent<GameUnit>(), amount, root->transform(), true);
    };
    preload(BoardPieces::MakeScrewTemplate(templates->transform(), false), SCREW_POOL);
    preload(BoardPieces::MakeScrewTemplate(templates->transform(), true), 8);
    preload(BoardPieces::MakeLockTemplate(templates->transform()), 4);
    preload(BoardPieces::MakeAdsHoleTemplate(templates->transform()), 2);
}

void GameScene::Build() {
    BoardLayers::ApplyCollisionMatrix();
    EnsureFoundation();

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.29f, 0.42f, 0.47f, 1);
    cameraObject->AddComponent<CamControl>()->cam = camera;

    BuildPools();

    auto* play = engine::GameObject::Create("GamePlay");
    auto* levelManager = play->AddComponent<LevelManager>();
    levelManager->isHoleAds = false;
    auto* gamePlay = play->AddComponent<GamePlay>();
    auto* vfxObject = engine::GameObject::Create("TapEffect", play->transform());
    auto* vfx = vfxObject->AddComponent<engine::ParticleSystem>();
    // One burst of 8 particles at time 0, which GamePlay replays at the tapped point.
    vfx->bursts = {engine::ParticleBurst{0, 8}};
    vfx->startSpeed = engine::Vector2(1.5f, 3.5f);
    vfx->startSize = engine::Vector2(0.15f, 0.3f);
    vfx->startLifetime = engine::Vector2(0.25f, 0.45f);
    vfx->startColor = engine::Color(1, 1, 1, 0.9f);
    vfx->startColor2 = engine::Color(1, 0.92f, 0.6f, 0.9f);
    vfx->sortingOrder = 60;
    gamePlay->vfx = vfx;
}

void GameScene::StartAtLevel(int levelNumber) {
    // Level numbers start at 1 here, and anything lower is raised to it: 0 and -5 both start level
    // 1.
    pendingLevel = levelNumber < 1 ? 1 : levelNumber;
    engine::SceneManager::LoadScene(BUILD_INDEX);
}

void GameScene::ApplyPendingLevel() {
    // An ordinary start has nothing pending and leaves the save as it is.
    if (!pendingLevel) return;
    DataManager* data = DataManager::Get();
    // Without a manager the number stays pending for a later call.
    if (!data) return;
    // Saved data is loaded before it is changed, so the requested level is written over the loaded
    // one and not the reverse.
    if (!data->isLoaded) data->StartData();
    auto& save = data->dataSaved;
    // The save counts from 0: level number 5 is stored as 4, in both level and indexLevel.
    save.level = *pendingLevel - 1;
    save.indexLevel = save.level;
    save.isNextLevel = false;
    pendingLevel.reset();
    data->SaveData();
    // The camera chose its view when the scene was built, before the level was known.
    if (CamControl* camera = engine::FindObjectOfType<CamControl>()) camera->Refit();
}
