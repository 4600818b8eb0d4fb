#include "app/GameScenes.h"

#include "board/GameScene.h"
#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "screens/loading/FormLoading.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

#if __has_include("foundation/SoundManager.h")
#include "foundation/SoundManager.h"
#define PLANKORA_SCENES_HAS_SOUND 1
#endif
#if __has_include("foundation/VibrationManager.h")
#include "foundation/VibrationManager.h"
#define PLANKORA_SCENES_HAS_VIBRATION 1
#endif
// The screen builders are used once their definitions are in the tree too.
#if __has_include("screens/home/HomeScene.h") && __has_include("screens/home/HomeScene.cpp")
#include "screens/home/FormHome.h"
#include "screens/home/HomeScene.h"
#define PLANKORA_SCENES_HAS_HOME 1
#endif
#if __has_include("screens/game/GameScreenScene.h") && __has_include("screens/game/GameScreenScene.cpp")
#include "screens/game/FormGame.h"
#include "screens/game/GameScreenScene.h"
#define PLANKORA_SCENES_HAS_GAME_SCREEN 1
#endif

namespace {

// A manager is placed when its static instance is set (it woke in an earlier scene) or when this
// scene's build has already made one (it wakes when the build ends).
template <class T>
bool IsPlaced() {
    if constexpr (requires { T::instance; }) {
        if (T::instance) return true;
    } else if constexpr (requires { T::Ins; }) {
        if (T::Ins) return true;
    } else if constexpr (requires { T::Instance; }) {
        if (T::Instance) return true;
    }
    return engine::FindObjectOfType<T>(true) != nullptr;
}

template <class T>
void PlaceKept(const char* name) {
    if (IsPlaced<T>()) return;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    engine::DontDestroyOnLoad(go);
}

// The managers that live for the whole run. The Loading scene places them; a scene opened directly
// (a test, `--level`) places the missing ones, so every scene finds them.
void PlaceKeptManagers() {
    PlaceKept<DataManager>("DataManager");
    PlaceKept<GameConfig>("GameConfig");
    PlaceKept<GameManager>("GameManager");
    PlaceKept<UserConfigManager>("UserConfigManager");
    PlaceKept<BackendManager>("BackendManager");
    PlaceKept<AdsManager>("AdsManager");
#ifdef PLANKORA_SCENES_HAS_SOUND
    PlaceKept<SoundManager>("SoundManager");
#endif
#ifdef PLANKORA_SCENES_HAS_VIBRATION
    PlaceKept<VibrationManager>("VibrationManager");
#endif
}

// A titled placeholder for a screen that is not built yet.
void PlaceholderScreen(const std::string& name, const std::string& title) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas(name + "Canvas", 0);
    engine::UIFactory::CreatePanel(canvas->transform(), "Panel", {0, 0}, {860, 360});
    engine::UIFactory::CreateText(canvas->transform(), "Title", title, engine::UIStyle::TITLE_SIZE, {0, 0}, {800, 120},
                                  engine::UIStyle::TEXT_DARK, engine::TextAnchor::MiddleCenter, true);
}

void BuildLoading() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
    ui->formLoading = FormLoading::Create();
}

void BuildHome() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
#ifdef PLANKORA_SCENES_HAS_HOME
    BuildHomeScene();
    ui->formHome = engine::FindObjectOfType<FormHome>(true);
#else
    (void)ui;
    PlaceholderScreen("Home", "Plankora");
#endif
}

// The board places the managers it needs itself when the scene is opened directly, so the rest come after.
void BuildGame() {
    UIManager* ui = UIManager::Create();
#ifdef PLANKORA_SCENES_HAS_GAME_SCREEN
    BuildGameScene();
    ui->formGame = engine::FindObjectOfType<FormGame>(true);
#else
    (void)ui;
    GameScene::Build();
#endif
    PlaceKeptManagers();
}

void BuildChallenge() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
    ui->formChallenge = FormChallenge::Create();
}

}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register(static_cast<int>(Scene::Loading), SceneName(Scene::Loading), BuildLoading);
    engine::SceneManager::Register(static_cast<int>(Scene::Home), SceneName(Scene::Home), BuildHome);
    engine::SceneManager::Register(static_cast<int>(Scene::Game), SceneName(Scene::Game), BuildGame);
    engine::SceneManager::Register(static_cast<int>(Scene::Challenge), SceneName(Scene::Challenge), BuildChallenge);
}
