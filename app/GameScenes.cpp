#include "app/GameScenes.h"

#include "board/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UserConfigManager.h"
#include "services/BackendManager.h"

namespace {

// The managers of the first scene; they live for the whole run, so a later visit places none.
void PlaceFoundationManagers() {
    if (DataManager::Exists()) return;
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("UserConfigManager")->AddComponent<UserConfigManager>();
    auto* backend = engine::GameObject::Create("BackendManager");
    backend->AddComponent<BackendManager>();
    engine::DontDestroyOnLoad(backend);  // every scene reaches it through BackendManager::Ins
}

}  // namespace

void RegisterGameScenes() {
    // Placeholders until the screens are built.
    engine::SceneManager::Register(0, "Loading", [] {
        PlaceFoundationManagers();
        engine::GameObject::Create("Loading");
    });
    engine::SceneManager::Register(1, "Home", [] { engine::GameObject::Create("Home"); });
    engine::SceneManager::Register(2, "Game", [] { GameScene::Build(); });
    engine::SceneManager::Register(3, "Challenge", [] { engine::GameObject::Create("Challenge"); });
}
