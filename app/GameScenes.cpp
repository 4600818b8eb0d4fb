#include "app/GameScenes.h"

#include "board/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void RegisterGameScenes() {
    // Placeholders until the screens are built.
    engine::SceneManager::Register(0, "Loading", [] { engine::GameObject::Create("Loading"); });
    engine::SceneManager::Register(1, "Home", [] { engine::GameObject::Create("Home"); });
    engine::SceneManager::Register(2, "Game", [] { GameScene::Build(); });
    engine::SceneManager::Register(3, "Challenge", [] { engine::GameObject::Create("Challenge"); });
}
