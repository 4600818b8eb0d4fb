/*
 * Builds a scene's backdrop and cover, dresses them in the chosen background skin, and hides scene
 * loads behind a fade. Create lays out the objects; Start covers the scene and fades the cover
 * away. ChangeScene stops tweens, delayed sounds and flying tokens, fades the cover in, and the
 * end of that fade starts IELoadScene. Two fields carry the state of a change: changingScene_
 * alone means that a later request can still replace it, and together with loadOperation_ that it
 * cannot.
 */
#include "foundation/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/IAdsManager.h"
#include "foundation/Seam.h"
#include "foundation/SoundManager.h"

namespace {

// Below the world's sprites (the board draws over the backdrop); every other canvas draws above them.
constexpr int BACKDROP_ORDER = -engine::Canvas::DRAW_ORDER_BASE - 1000;
constexpr int COVER_ORDER = 1000;
// Seconds the cover stays opaque before it fades; with timeFadeIn at 0.3 a scene is clear about
// 0.5 s after Start.
constexpr float FADE_IN_DELAY = 0.2f;
constexpr float LOAD_POLL = 0.1f;
constexpr float PATTERN_ALPHA = 0.14f;
// The backdrop darkens a little towards the bottom: a gradient over whatever colour the skin gives it.
constexpr engine::Color BACKDROP_BOTTOM_TINT(0.82f, 0.84f, 0.88f, 1);

// SetOn, SetSprite and Tint skip an absent object, so SetupBackground can address parts that a
// scene does not have.
void SetOn(const engine::Ref<engine::Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image && !sprite.empty()) image->SetSprite(sprite);
}

void Tint(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->color = color;
}

// The flying reward tokens, last child first.
}  // namespace

const char* SceneName(Scene scene) {
    switch (scene) {
        case Scene::Loading: return "Loading";
        case Scene::Home: return "Home";
        case Scene::Game: return "Game";
        case Scene::Challenge: return "Challenge";
    }
    return "";
}

UIManager::UIManager() = default;

UIManager* UIManager::Create() {
    engine::GameObject* managerObject = engine::GameObject::Create("UIManager");
    auto* manager = managerObject->AddComponent<UIManager>();

    engine::Canvas* backdrop = engine::UIFactory::CreateCanvas("Backdrop", BACKDROP_ORDER);
    engine::Transform* back = backdrop->transform();
    // Fills the parent and lets taps through, so decoration does not take input meant for the
    // screen; fadeBg turns its taps back on below.
    auto stretched = [](engine::Image* image) {
        image->rectTransform()->Stretch();
        image->raycastTarget = false;
        return image;
    };
    manager->background = stretched(engine::UIFactory::CreateImage(back, "Background", {}, {}));
    manager->background->bottomTint = BACKDROP_BOTTOM_TINT;
    manager->bgPatternSimple =
        stretched(engine::UIFactory::CreateImage(back, "BgPatternSimple", {}, {}, engine::Color(1, 1, 1, PATTERN_ALPHA)));
    manager->bgPatternTile =
        stretched(engine::UIFactory::CreateImage(back, "BgPatternTile", {}, {}, engine::Color(1, 1, 1, PATTERN_ALPHA)));
    manager->bgSizeY = stretched(engine::UIFactory::CreateImage(back, "BgSizeY", {}, {}));
    manager->bgSizeY->preserveAspect = true;
    manager->bgSizeY->gameObject()->SetActive(false);

    engine::GameObject* snow = engine::GameObject::Create("SnowVfx", back);
    engine::EnsureRectTransform(snow)->Stretch();
    // Places the flakes by arithmetic, so the layout is the same on each run. For i = 1, x = -500
    // + 389 = -111, y = -900 + 733 = -167 and d = 15; for i = 3 the remainders wrap to 167 and
    // 399, giving x = -333, y = -501 and d = 25.
    for (int i = 0; i < 24; ++i) {
        float x = -500.0f + static_cast<float>((i * 389) % 1000);
        float y = -900.0f + static_cast<float>((i * 733) % 1800);
        float d = 10.0f + static_cast<float>(i % 4) * 5.0f;
        auto* flake = engine::UIFactory::CreateImage(snow->transform(), "Flake", {x, y}, {d, d},
                                                     engine::Color(1, 1, 1, 0.75f), d / 2);
        flake->raycastTarget = false;
    }
    snow->SetActive(false);
    manager->snowVfx = snow;

    engine::Canvas* cover = engine::UIFactory::CreateCanvas("Cover", COVER_ORDER);
    manager->cover_ = cover;
    engine::InputBlocker* blocker = engine::InputBlocker::Create(cover->transform(), false);
    blocker->gameObject()->name = "BlockInput";
    manager->objBlockInput = blocker->gameObject();

    engine::GameObject* fade = engine::GameObject::Create("FadePanel", cover->transform());
    engine::EnsureRectTransform(fade)->Stretch();
    manager->fadePanel = fade->AddComponent<engine::CanvasGroup>();
    engine::Transform* f = fade->transform();
    manager->fadeBg = stretched(engine::UIFactory::CreateImage(f, "FadeBg", {}, {}));
    manager->fadeBg->bottomTint = BACKDROP_BOTTOM_TINT;
    manager->fadeBg->raycastTarget = true;  // the cover takes the taps while it shows
    manager->fadeBGColor = stretched(engine::UIFactory::CreateImage(f, "FadeBGColor", {}, {}));
    manager->fadeBGColor->gameObject()->SetActive(false);
    auto* fadePattern =
        stretched(engine::UIFactory::CreateImage(f, "FadePatternTile", {}, {}, engine::Color(1, 1, 1, PATTERN_ALPHA)));
    fadePattern->SetSprite("wood");
    manager->fadePatternTile = fadePattern->gameObject();
    manager->fadeBgSizeY = stretched(engine::UIFactory::CreateImage(f, "FadeBgSizeY", {}, {}));
    manager->fadeBgSizeY->preserveAspect = true;
    manager->fadeBgSizeY->gameObject()->SetActive(false);

    auto* loadGame = engine::UIFactory::CreateText(f, "LoadGame", "Loading...", engine::UIStyle::TITLE_SIZE, {0, 0},
                                                   {900, 120}, engine::UIStyle::TEXT_DARK,
                                                   engine::TextAnchor::MiddleCenter, true);
    // Sits inside the fade panel, so it shows only with the cover; ChangeScene switches it on.
    loadGame->gameObject()->SetActive(false);
    manager->loadGameGO = loadGame->gameObject();
    return manager;
}

// An opaque cover hides the scene while it is set up. A scene with formLoading skips the skin and
// the delay, and lifts the cover above the loading screen so that the fade is seen over it.
void UIManager::Start() {
    // Screens register themselves in their own Awake, or the scene build sets them.
    if (changingScene_) return;  // a screen left at once; its fade-out owns the cover
    if (fadePanel) {
        fadePanel->gameObject()->SetActive(true);
        fadePanel->alpha = 1;
    }
    if (!formLoading) {
        SetupBackground();
        FadeIn(FADE_IN_DELAY);
    } else {
        if (cover_) cover_->sortingOrder = LOADING_ORDER + 1;
        FadeIn(0);
    }
}

// Fades the cover from its current alpha to 0, then deactivates the panel, so that an invisible
// fadeBg is not left to take taps. The panel is checked again after the delay because it may have
// gone by then. IELoadScene also uses this to uncover the scene when a load fails.
void UIManager::FadeIn(float delay) {
    if (!fadePanel) return;
    auto fade = [this] {
        if (!fadePanel) return;
        engine::CanvasGroup* group = fadePanel.get();
        fadeTween_ = engine::Tween::To(
                         this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                         timeFadeIn)
                         .SetEase(engine::Ease::Linear)
                         .SetUpdate(true)
                         .OnComplete([this] {
                             if (fadePanel) fadePanel->gameObject()->SetActive(false);
                         });
    };
    if (delay <= 0) fade();
    else engine::Tween::DelayedCall(this, delay, fade, true);
}

bool UIManager::IsChangingScene() const { return changingScene_; }

// Checks the range before the cast: 0 to 3 pass, while -1 and 4 are logged and leave the current
// scene alone.
void UIManager::ChangeScene(int newScene) {
    if (newScene < 0 || newScene > static_cast<int>(Scene::Challenge)) {
        engine::Log::Warning("UIManager: no scene " + std::to_string(newScene) + ", change refused");
        return;
    }
    ChangeScene(static_cast<Scene>(newScene));
}

void UIManager::ChangeScene(Scene newScene) {
    const std::string sceneName = SceneName(newScene);
    if (sceneName.empty()) {
        engine::Log::Warning("UIManager: no scene " + std::to_string(static_cast<int>(newScene)) + ", change refused");
        return;
    }
    // A change asked for while another one fades out takes over: killing the tweens below ends the
    // first fade, so only the later scene loads. Once a load has started, that scene is on its way (a
    // load cannot be called back), so a later change is refused.
    if (changingScene_ && loadOperation_) {
        engine::Log::Warning(std::string("UIManager: change to ") + sceneName + " refused, already loading " +
                             SceneName(targetScene_));
        return;
    }
    // Set before the fade begins, so a Start that is still to come sees the change and leaves the
    // cover alone.
    changingScene_ = true;
    targetScene_ = newScene;

    // Tweens of kept objects (their timers and delayed calls) outlive the scene, so they stay; the
    // reward sound's delayed start does not.
    engine::Tween::KillAll(true);
    if (SoundManager* sound = SoundManager::Peek()) sound->StopDelayedSounds();
    if (GameManager* game = GameManager::Get()) game->ClearFlyingTokens();
    IAdsManager* ads = Seam<IAdsManager>::Get();
    if (ads) ads->HideMREC();
    GameConfig* config = GameConfig::Get();
    bool skipAds = config && config->canSkipAds;
    if (!skipAds && ads) ads->ShowBanner();

    // The flag lives in the config because this manager is replaced along with its scene; later
    // changes to Game find it true and do not switch the text on.
    if (newScene == Scene::Game && config && !config->isLoadGame) {
        config->isLoadGame = true;
        SetOn(loadGameGO, true);
    }
    if (!fadePanel) {
        StartCoroutine(IELoadScene(sceneName));
        return;
    }
    // Starts from clear even when this change interrupts another's fade: a cover at 0.6 goes back
    // to 0 and takes the full timeFadeOut again.
    fadePanel->gameObject()->SetActive(true);
    fadePanel->alpha = 0;
    engine::CanvasGroup* group = fadePanel.get();
    // The load starts only when the cover is opaque. KillAll has to come before this tween is
    // made, or it would end this one too and no load would follow.
    fadeTween_ = engine::Tween::To(
                     this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f, timeFadeOut)
                     .SetUpdate(true)  // a change from a paused game must still end
                     .OnComplete([this, sceneName] { StartCoroutine(IELoadScene(sceneName)); });
}

void UIManager::GoToScene(int scene) {
    if (UIManager* ui = Peek())
        ui->ChangeScene(scene);
    else
        engine::SceneManager::LoadScene(scene);
}

// Loads with activation held back, then lets the scene open. Progress is read before each wait, so
// one more poll passes after it reaches 0.9: readings of 0.5 at 0 s and 0.9 at 0.1 s open the
// scene at about 0.2 s. The name is taken by value because the coroutine outlives the call that
// starts it.
engine::Routine UIManager::IELoadScene(std::string sceneName) {
    loadOperation_ = engine::SceneManager::LoadSceneAsync(sceneName);
    loadOperation_->allowSceneActivation = false;
    while (true) {
        if (loadOperation_->isDone) {
            // Done before activation: the scene never came, so this one stays usable.
            engine::Log::Error("UIManager: scene " + sceneName + " ended its load without opening");
            // Clears both marks of a running change, so ChangeScene accepts the next request.
            loadOperation_.reset();
            changingScene_ = false;
            FadeIn(0);
            co_return;
        }
        float progress = loadOperation_->progress;
        co_await engine::WaitForSecondsRealtime(LOAD_POLL);
        if (progress >= 0.9f) {
            // changingScene_ stays true, so no other change gets in before the new scene replaces
            // this one.
            loadOperation_->allowSceneActivation = true;
            co_return;
        }
    }
}

void UIManager::BlockInput() {
    if (!instance || !instance->objBlockInput) {
        engine::Log::Debug("UIManager: no input blocker in this scene");
        return;
    }
    // Create adds the fade panel after the blocker; this makes the blocker the last child of the
    // cover again.
    instance->objBlockInput->transform()->SetAsLastSibling();
    instance->objBlockInput->SetActive(true);
}

void UIManager::UnblockInput() {
    if (!instance || !instance->objBlockInput) return;
    instance->objBlockInput->SetActive(false);
}

bool UIManager::IsInputBlocked() {
    return instance && instance->objBlockInput && instance->objBlockInput->activeInHierarchy();
}

void UIManager::ResetVfx() { SetOn(snowVfx, false); }

void UIManager::SetupBackground() {
    GameConfig* config = GameConfig::Get();
    if (!config || config->isCheatArt) return;
    const auto& skins = config->bgDataScript.allBgSkins;
    if (skins.empty()) {
        engine::Log::Warning("UIManager: no background skins, backdrop left as it is");
        return;
    }
    DataManager::Data* save = DataManager::Record();
    // With 5 skins, a saved 7 falls back to 0 with a warning; no save record gives 0 without one.
    // The saved number itself is not changed.
    int index = save ? save->currentBackgroundSkin : 0;
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        engine::Log::Warning("UIManager: background skin " + std::to_string(index) + " out of range, using 0");
        index = 0;
    }
    const BgSkinData& skin = skins[static_cast<size_t>(index)];

    SetSprite(background, skin.bgSpr);
    SetSprite(fadeBg, skin.bgSpr);
    // Each case sets both the layers it shows and those it hides on the backdrop and the cover, so
    // a call after a skin change does not leave the last skin's layers on.
    switch (skin.patternType) {
        case BgPatternType::SIMPLE:
        case BgPatternType::TILE: {
            bool simple = skin.patternType == BgPatternType::SIMPLE;
            if (fadeBg) fadeBg->SetEnabled(true);
            SetOn(background, true);
            SetOn(bgPatternSimple, simple);
            SetOn(bgPatternTile, !simple);
            SetOn(fadePatternTile, true);
            SetOn(bgSizeY, false);
            SetSprite(bgPatternSimple, skin.bgPatternSpr);
            SetSprite(bgPatternTile, skin.bgPatternSpr);
            SetOn(fadeBgSizeY, false);
            break;
        }
        case BgPatternType::SOLID:
        case BgPatternType::SCALEABLE:
            if (fadeBg) fadeBg->SetEnabled(true);
            SetOn(background, true);
            Tint(background, skin.colorBG);
            SetOn(bgPatternSimple, false);
            SetOn(bgPatternTile, false);
            SetOn(fadePatternTile, false);
            SetOn(bgSizeY, false);
            Tint(fadeBg, skin.colorBG);
            SetSprite(bgPatternSimple, skin.bgPatternSpr);
            SetOn(fadeBgSizeY, false);
            break;
        case BgPatternType::SIZE_Y:
            // The picture goes to bgSizeY and fadeBgSizeY, which keep its aspect, so the stretched
            // images are switched off.
            if (fadeBg) fadeBg->SetEnabled(false);
            SetOn(background, false);
            SetOn(bgPatternSimple, false);
            SetOn(bgPatternTile, false);
            SetOn(fadePatternTile, false);
            SetOn(bgSizeY, true);
            SetSprite(bgSizeY, skin.bgSpr);
            SetOn(fadeBgSizeY, true);
            SetSprite(fadeBgSizeY, skin.bgSpr);
            break;
    }
    // The level description turns white with a black outline on dark backdrops.
    if (skin.isDark && formGame) {
        if (gameDescText) gameDescText->color = engine::Color(1, 1, 1, 1);
        if (gameDescOutline) gameDescOutline->color = engine::Color(0, 0, 0, 1);
    }
    SetSprite(levelChestBg, skin.bgSpr);
    // isColor is read apart from patternType, so the colour layers of the cover and the chest can
    // go with any layout.
    if (skin.isColor) {
        SetOn(fadeBGColor, true);
        Tint(fadeBGColor, skin.colorBG);
        SetOn(levelChestBGColor, true);
        Tint(levelChestBGColor, skin.colorBG);
    } else {
        SetOn(fadeBGColor, false);
        SetOn(levelChestBGColor, false);
    }
    // For these two types the chest shows an image of its own in place of levelChestBg; the others
    // leave levelChestBg as it is, with the sprite set above.
    if (skin.patternType == BgPatternType::SIZE_Y) {
        SetOn(levelChestBg, false);
        SetOn(levelChestSizeY, true);
        SetSprite(levelChestSizeY, skin.bgSpr);
    } else if (skin.patternType == BgPatternType::SCALEABLE) {
        SetOn(levelChestBg, false);
        SetOn(levelChestScalealbe, true);
        SetSprite(levelChestScalealbe, skin.bgSpr);
    }
    if (skin.isDarkBottom && formGame) {
        for (auto& text : allBoosterText)
            if (text) text->color = engine::Color(1, 1, 1, 1);
    }
    // Snow goes off first, so a skin of another theme clears the flakes left by an earlier call.
    ResetVfx();
    if (skin.bgTheme == Theme::SNOW) SetOn(snowVfx, true);
}
