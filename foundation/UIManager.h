#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/SingletonComponent.h"
#include "platform/AdStandInOverlay.h"

namespace engine {
class AsyncOperation;
class Canvas;
class CanvasGroup;
class Image;
class Routine;
class Text;
}  // namespace engine

class FormLoading;
class FormHome;
class FormGame;
class FormChallenge;

// The value names are also the scene names.
enum class Scene { Loading = 0, Home = 1, Game = 2, Challenge = 3 };

// "Loading", "Home", "Game", "Challenge"; "" for a value outside the four.
const char* SceneName(Scene scene);

// The per-scene manager: holds the scene's screen, fades the scene in at its start and out on a
// scene change, applies the background skin to the backdrop and raises the full-screen input blocker.
class UIManager : public SingletonComponent<UIManager> {
public:
    // The loading screen draws over the banner ad, as a phone's splash does, and under full-screen ads;
    // its scene's cover draws just above it.
    static constexpr int LOADING_ORDER = platform::AdStandInOverlay::BANNER_SORTING_ORDER + 100;

    UIManager();

    engine::Ref<engine::GameObject> objBlockInput;
    // The current scene's screen; only the one of this scene is set.
    engine::Ref<FormLoading> formLoading;
    engine::Ref<FormHome> formHome;
    engine::Ref<FormGame> formGame;
    engine::Ref<FormChallenge> formChallenge;

    engine::Ref<engine::CanvasGroup> fadePanel;  // its alpha is the fade amount
    float timeFadeOut = 0.3f;
    float timeFadeIn = 0.3f;

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> bgPatternSimple;
    engine::Ref<engine::Image> bgPatternTile;
    engine::Ref<engine::Image> fadeBg;
    engine::Ref<engine::Image> fadeBGColor;
    engine::Ref<engine::GameObject> fadePatternTile;
    engine::Ref<engine::Image> bgSizeY;
    engine::Ref<engine::Image> fadeBgSizeY;
    engine::Ref<engine::GameObject> snowVfx;  // may be absent

    // The level chest's backdrop; each may be absent.
    engine::Ref<engine::Image> levelChestBg;
    engine::Ref<engine::Image> levelChestBGColor;
    engine::Ref<engine::Image> levelChestScalealbe;
    engine::Ref<engine::Image> levelChestSizeY;

    // Shown the first time in a run that the game changes to the Game scene; may be absent.
    engine::Ref<engine::GameObject> loadGameGO;
    // Booster labels that turn white on backdrops with a dark bottom.
    std::vector<engine::Ref<engine::Text>> allBoosterText;
    // The game screen's level description (FormGame::descText) and its outline (FormGame::descOutline),
    // handed over by the game screen: white and black on dark backdrops.
    engine::Ref<engine::Text> gameDescText;
    engine::Ref<engine::Image> gameDescOutline;

    // Places a UIManager with its backdrop, input blocker and fade cover in the scene being built.
    // The caller sets the screen field (formHome...) on the result.
    static UIManager* Create();

    void ChangeScene(Scene newScene);
    void ChangeScene(int newScene);
    // ChangeScene of the current scene's UIManager, or a plain load when the scene has none (a board or
    // a screen built on its own).
    static void GoToScene(int scene);
    // Activates / deactivates the blocker of the current scene. No counter: one unblock undoes any
    // number of blocks.
    static void BlockInput();
    static void UnblockInput();
    static bool IsInputBlocked();

    void SetupBackground();
    void ResetVfx();
    // True from an accepted ChangeScene until the next scene replaces this one.
    bool IsChangingScene() const;

    void Start() override;

private:
    engine::Routine IELoadScene(std::string sceneName);
    void FadeIn(float delay);

    engine::Ref<engine::Canvas> cover_;  // the canvas of the fade cover and the input blocker
    bool changingScene_ = false;
    Scene targetScene_ = Scene::Loading;
    engine::TweenHandle fadeTween_;
    std::shared_ptr<engine::AsyncOperation> loadOperation_;
};
