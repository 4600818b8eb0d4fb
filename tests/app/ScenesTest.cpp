/*
 * Runs the game through its harness to check scene changes, fades, input blocking, loading and the
 * backdrop. Many tests use bare scenes built here, which hold a UIManager, a few kept managers and
 * one button or the loading form; others start the real scenes. Control goes through
 * UIManager::ChangeScene, which brings up a cover, loads the scene and leaves the new scene's own
 * UIManager to fade the cover away. Because a change replaces the manager, tests fetch it afresh
 * through Ui().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "challenge/FormChallenge.h"
#include "meta/PopupShopTicket.h"
#include "screens/game/FormGame.h"
#include "screens/loading/FormLoading.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "support/GameHarness.h"

namespace {

// Held outside the fixture because the registered scene builders run later and carry just the
// scene they build; StartBare sets it before the scene is made.
float gLoadDuration = 0;

template <class T>
void PlaceKeptOnce(const char* name) {
    // A bare scene's builder runs at each load, while the objects marked here survive the change.
    // Without this look-up a second manager would be added on coming to the next scene.
    if (engine::FindObjectOfType<T>(true)) return;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    engine::DontDestroyOnLoad(go);
}

// Four bare scenes with the real UIManager, a few kept managers and one button, so these tests see
// the scene machinery alone.
void BuildBareScene(Scene scene) {
    PlaceKeptOnce<GameConfig>("GameConfig");
    PlaceKeptOnce<DataManager>("DataManager");
    PlaceKeptOnce<AdsManager>("AdsManager");
    UIManager* ui = UIManager::Create();
    if (scene == Scene::Loading) {
        FormLoading* loading = FormLoading::Create();
        loading->loadDuration = gLoadDuration;
        ui->formLoading = loading;
        return;
    }
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen", 0);
    engine::UIFactory::CreateButton(canvas->transform(), "Button", SceneName(scene), {0, 0}, {400, 140});
}

void RegisterBareScenes() {
    // The enum value is the scene's number, so ChangeScene(2) and Scene::Game mean the same scene.
    // The lambda copies s, since it runs after the loop has ended.
    for (Scene s : {Scene::Loading, Scene::Home, Scene::Game, Scene::Challenge})
        engine::SceneManager::Register(static_cast<int>(s), SceneName(s), [s] { BuildBareScene(s); });
}

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
            // The text is copied into a string because the view may not outlive the call. Tests
            // with several cases clear the list between them, so that an earlier warning cannot
            // pass for a new one.
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        // The harness stops while the sink is still listening; the sink captures this, so it has
        // to be gone before the fixture is.
        harness.Stop();
        engine::Log::RemoveSink(sink);
    }

    void StartBare(const std::string& scene, float loadDuration = 0) {
        // Order matters here: the duration is read while the loading scene is built, Stop empties
        // the scene list and so must come before registering, and the option keeps the harness
        // from registering the real scenes in place of the bare ones. It may be called again
        // within a test for a fresh start.
        gLoadDuration = loadDuration;
        harness.Stop();  // it clears the scene list
        RegisterBareScenes();
        GameHarness::Options options;
        options.registerGameScenes = false;
        harness.Start(scene, options);
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    // A scene change brings a new manager, so a reference taken from here does not outlast one. It
    // also needs an instance to exist, as it dereferences without asking.
    static UIManager& Ui() { return *UIManager::instance; }
    static float CoverAlpha() { return Ui().fadePanel->alpha; }
    static bool CoverShown() { return Ui().fadePanel->gameObject()->activeSelf(); }
    bool Warned(const std::string& part) const {
        for (auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    // Fade in over, so the cover no longer takes taps.
    void SettleScene() { harness.Advance(0.2f + Ui().timeFadeIn + 0.1f); }

    GameHarness harness;
    std::vector<std::string> warnings;
    int sink = 0;
};

TEST_F(ScenesTest, BlockerHasNoCounterAndStopsTaps) {
    struct Case {
        const char* name;
        std::vector<bool> calls;  // true: BlockInput, false: UnblockInput
        bool blocked;
    };
    const Case cases[] = {
        {"one block", {true}, true},
        {"two blocks one unblock", {true, true, false}, false},
        {"three blocks one unblock", {true, true, true, false}, false},
        {"unblock without block", {false}, false},
        {"block after unblock", {true, false, true}, true},
    };
    StartBare("Home");
    SettleScene();
    auto* button = harness.Get<engine::Button>("Screen/Button");
    ASSERT_NE(button, nullptr);
    for (const Case& c : cases) {
        // Clears the state left by the case before. With no counter, the last call alone decides:
        // block, block, unblock ends free.
        UIManager::UnblockInput();
        for (bool block : c.calls) block ? UIManager::BlockInput() : UIManager::UnblockInput();
        harness.Frames(1);
        EXPECT_EQ(UIManager::IsInputBlocked(), c.blocked) << c.name;
        // An empty reason means the button can be tapped, so this checks that the flag and the
        // real effect on taps agree.
        EXPECT_EQ(harness.WhyNotClickable(button).empty(), !c.blocked) << c.name;
    }
}

TEST_F(ScenesTest, BlockingWithoutUIManagerIsHarmless) {
    StartBare("Home");
    harness.Frames(1);
    // Destruction takes effect by the end of the frame, so one frame passes before the static
    // calls are made with no manager to act on.
    engine::Destroy(Ui().gameObject());
    harness.Frames(1);
    UIManager::BlockInput();
    UIManager::UnblockInput();
    EXPECT_FALSE(UIManager::IsInputBlocked());
}

// A second change while the first fades out kills the first fade, so only the second scene loads; once
// the first scene is loading it cannot be called back, and the second change is refused.
TEST_F(ScenesTest, ASecondChangeTakesOverWhileTheFirstFadesOutButNotOnceItLoads) {
    struct Case {
        const char* name;
        float wait;  // after the first change; the fade-out lasts timeFadeOut
        const char* loaded;
        bool refused;
    };
    // The two waits lie on either side of the fade-out's end: at 0.05 s the cover is still fading,
    // at 0.32 s the load has begun but Home is still the active scene. Moving timeFadeOut outside
    // these bounds would make the cases test something else.
    const Case cases[] = {{"while fading out", 0.05f, "Challenge", false}, {"while loading", 0.32f, "Game", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        StartBare("Home");
        SettleScene();
        Ui().ChangeScene(Scene::Game);
        harness.Advance(c.wait);
        ASSERT_EQ(Active(), "Home");
        Ui().ChangeScene(Scene::Challenge);
        EXPECT_EQ(Warned("refused"), c.refused);
        std::vector<std::string> seen;
        // Forty looks over 2 s, noting a name just when it changes. If Game opened briefly before
        // Challenge, the list would hold three names instead of two.
        for (int i = 0; i < 40; ++i) {
            harness.Advance(0.05f);
            if (seen.empty() || seen.back() != Active()) seen.push_back(Active());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"Home", c.loaded})) << "only one scene loads";
        // The new scene's manager takes changes again.
        SettleScene();
        Ui().ChangeScene(Scene::Home);
        harness.Advance(2);
        EXPECT_EQ(Active(), "Home");
    }
}

TEST_F(ScenesTest, UnknownSceneNumberIsRefused) {
    StartBare("Home");
    SettleScene();
    // With four scenes, -1 and 4 are the nearest numbers outside the range. A refusal starts no
    // fade, and the change to 2 afterwards shows that the manager still accepts good numbers.
    for (int bad : {-1, 4, 99}) {
        warnings.clear();
        Ui().ChangeScene(bad);
        EXPECT_TRUE(Warned("no scene")) << bad;
        EXPECT_FALSE(Ui().IsChangingScene()) << bad;
    }
    harness.Advance(1);
    EXPECT_EQ(Active(), "Home");
    Ui().ChangeScene(2);
    harness.Advance(2);
    EXPECT_EQ(Active(), "Game");
}

TEST_F(ScenesTest, SceneFadesInAfterItsDelayAndOutBeforeTheLoad) {
    StartBare("Home");
    EXPECT_TRUE(CoverShown());
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    // Inside the 0.2 s wait; the next advance uses up the remaining 0.05 s and half the fade. The
    // 0.12 tolerance allows for the fade moving in frame steps.
    harness.Advance(0.15f);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1) << "the cover waits 0.2 s before it fades";
    harness.Advance(0.05f + Ui().timeFadeIn / 2);
    EXPECT_NEAR(CoverAlpha(), 0.5f, 0.12f) << "a linear fade is half way at half time";
    harness.Advance(Ui().timeFadeIn / 2 + 0.05f);
    EXPECT_FALSE(CoverShown()) << "the cover is put away once clear";

    Ui().ChangeScene(Scene::Game);
    EXPECT_TRUE(CoverShown());
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    harness.Advance(Ui().timeFadeOut / 2);
    EXPECT_GT(CoverAlpha(), 0.2f);
    EXPECT_LT(CoverAlpha(), 0.95f);
    EXPECT_EQ(Active(), "Home");
    harness.Advance(Ui().timeFadeOut / 2 + 0.02f);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_EQ(Active(), "Home") << "the next scene opens behind the cover, after its load";
    // Goes frame by frame to stop just as Game becomes active, while its cover is still in the
    // opening wait; a longer advance could run into the fade.
    for (int frame = 0; frame < 60 && Active() != "Game"; ++frame) harness.Frames(1);
    ASSERT_EQ(Active(), "Game");
    EXPECT_TRUE(CoverShown()) << "the new scene starts covered";
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
}

TEST_F(ScenesTest, FadesRunInRealTimeWhileGameTimeIsStopped) {
    StartBare("Home");
    // The game clock stands still from here, so fades that used it would not end. It is a global
    // and is set back to 1 before the last check.
    engine::Time::timeScale = 0;
    harness.Frames(60);
    EXPECT_FALSE(CoverShown()) << "the fade in ends with the game time stopped";
    Ui().ChangeScene(Scene::Game);
    for (int frame = 0; frame < 120 && Active() != "Game"; ++frame) harness.Frames(1);
    engine::Time::timeScale = 1;
    EXPECT_EQ(Active(), "Game");
}

TEST_F(ScenesTest, LoadingSceneFadesInAtOnce) {
    // Ten seconds of loading keep the scene from leaving during the check. Half a fade gives an
    // alpha near 0.5 just if there is no 0.2 s wait first.
    StartBare("Loading", 10);
    harness.Advance(Ui().timeFadeIn / 2);
    EXPECT_NEAR(CoverAlpha(), 0.5f, 0.12f);
}

TEST_F(ScenesTest, KeptObjectsKeepTheirTimersWhileSceneTweensDie) {
    StartBare("Home");
    SettleScene();
    engine::GameObject* kept = engine::GameObject::Create("KeptTimerHost");
    engine::DontDestroyOnLoad(kept);
    engine::GameObject* local = engine::GameObject::Create("SceneTimerHost");
    bool keptFired = false, localFired = false;
    engine::Tween::DelayedCall(kept, 1.0f, [&] { keptFired = true; });
    engine::Tween::DelayedCall(local, 1.0f, [&] { localFired = true; });
    engine::Tween::Move(local->transform(), {5, 0, 0}, 2.0f);
    harness.Frames(1);
    ASSERT_TRUE(engine::Tween::IsTweening(local));

    // The tweens are looked at straight after the call, before a frame has run, so the change must
    // stop them at once and not when the old scene is unloaded. The 1.5 s that follow cover the
    // load and the 1 s timers.
    Ui().ChangeScene(Scene::Game);
    EXPECT_FALSE(engine::Tween::IsTweening(local)) << "a scene change stops the scene's tweens";
    EXPECT_TRUE(engine::Tween::IsTweening(kept)) << "a kept object's timer is spared";
    harness.Advance(1.5f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_TRUE(keptFired);
    EXPECT_FALSE(localFired);
}

TEST_F(ScenesTest, FirstChangeToGameShowsTheLoadCoverOnce) {
    StartBare("Home");
    SettleScene();
    ASSERT_TRUE(GameConfig::instance);
    // The flag lives on a kept object, so it outlasts the scenes: the first change to Game sets it
    // and shows the cover, and the second finds it set. The last check reads the new Home
    // manager's own cover.
    GameConfig::instance->isLoadGame = false;
    Ui().ChangeScene(Scene::Game);
    EXPECT_TRUE(Ui().loadGameGO->activeSelf());
    EXPECT_TRUE(GameConfig::instance->isLoadGame);
    harness.Advance(2);
    ASSERT_EQ(Active(), "Game");
    Ui().ChangeScene(Scene::Home);
    harness.Advance(2);
    Ui().ChangeScene(Scene::Game);
    EXPECT_FALSE(Ui().loadGameGO->activeSelf());
}

TEST_F(ScenesTest, ChangeShowsTheBannerUnlessAdsAreSkipped) {
    for (bool skip : {false, true}) {
        StartBare("Home");
        SettleScene();
        ASSERT_TRUE(AdsManager::Ins);
        // Hidden first, so a banner seen afterwards must come from the change.
        AdsManager::Ins->HideBanner();
        GameConfig::instance->canSkipAds = skip;
        Ui().ChangeScene(Scene::Game);
        EXPECT_EQ(AdsManager::Ins->IsBannerShowing(), !skip) << "skip ads " << skip;
        GameConfig::instance->canSkipAds = false;
    }
}

class BackgroundTest : public ScenesTest {
protected:
    static BgSkinData Skin(BgPatternType pattern, engine::Color color, bool isColor = false,
                           Theme theme = Theme::NONE) {
        BgSkinData skin;
        skin.patternType = pattern;
        skin.bgSpr = "square";
        skin.bgPatternSpr = "wood";
        skin.colorBG = color;
        skin.isColor = isColor;
        skin.bgTheme = theme;
        return skin;
    }
    // Swaps the whole skin table of the live config and runs the set-up by hand, so no scene
    // change is needed. The index is passed on unchecked, which lets tests hand in one outside the
    // table.
    static void Apply(std::vector<BgSkinData> skins, int index) {
        GameConfig::instance->bgDataScript.allBgSkins = std::move(skins);
        DataManager::instance->dataSaved.currentBackgroundSkin = index;
        Ui().SetupBackground();
    }
    static bool On(const engine::Ref<engine::Image>& image) { return image->gameObject()->activeSelf(); }
};

TEST_F(BackgroundTest, IndexOutsideTheTableFallsBackToTheFirstSkin) {
    const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        int index;
        engine::Color expected;
        bool warned;
    };
    // With two skins, 0 and 1 are used as they are; 2, -1 and 1000 give the first skin, red, and a
    // warning. An empty table has no first skin to fall back on and gets a warning of its own.
    const Case cases[] = {{0, red, false}, {1, blue, false}, {2, red, true}, {-1, red, true}, {1000, red, true}};
    StartBare("Home");
    harness.Frames(1);
    for (const Case& c : cases) {
        warnings.clear();
        Apply({Skin(BgPatternType::SOLID, red), Skin(BgPatternType::SOLID, blue)}, c.index);
        EXPECT_EQ(Ui().background->color, c.expected) << c.index;
        EXPECT_EQ(Warned("out of range"), c.warned) << c.index;
    }
    warnings.clear();
    Apply({}, 0);
    EXPECT_TRUE(Warned("no background skins"));
}

TEST_F(BackgroundTest, PatternTypeChoosesTheBackdropLayers) {
    const engine::Color tint(0.2f, 0.4f, 0.6f, 1);
    struct Case {
        BgPatternType pattern;
        bool background, simple, tile, fadeTile, sizeY, fadeSizeY, fadeBgEnabled, tinted;
    };
    // SIZE_Y has layers of its own and switches the ordinary background off. The tint reaches
    // background and fadeBg for SOLID and SCALEABLE, while SIMPLE and TILE leave both untouched.
    const Case cases[] = {
        {BgPatternType::SIMPLE, true, true, false, true, false, false, true, false},
        {BgPatternType::TILE, true, false, true, true, false, false, true, false},
        {BgPatternType::SOLID, true, false, false, false, false, false, true, true},
        {BgPatternType::SCALEABLE, true, false, false, false, false, false, true, true},
        {BgPatternType::SIZE_Y, false, false, false, false, true, true, false, false},
    };
    StartBare("Home");
    harness.Frames(1);
    for (const Case& c : cases) {
        auto& ui = Ui();
        // The cases share one manager and one tint. Without the reset, the colour from SCALEABLE
        // would still be there for SIZE_Y, which expects no tint.
        ui.background->color = engine::Color::white();
        ui.fadeBg->color = engine::Color::white();
        Apply({Skin(c.pattern, tint)}, 0);
        int p = static_cast<int>(c.pattern);
        EXPECT_EQ(On(ui.background), c.background) << p;
        EXPECT_EQ(On(ui.bgPatternSimple), c.simple) << p;
        EXPECT_EQ(On(ui.bgPatternTile), c.tile) << p;
        EXPECT_EQ(ui.fadePatternTile->activeSelf(), c.fadeTile) << p;
        EXPECT_EQ(On(ui.bgSizeY), c.sizeY) << p;
        EXPECT_EQ(On(ui.fadeBgSizeY), c.fadeSizeY) << p;
        EXPECT_EQ(ui.fadeBg->enabled(), c.fadeBgEnabled) << p;
        EXPECT_EQ(ui.background->color == tint, c.tinted) << p;
        EXPECT_EQ(ui.fadeBg->color == tint, c.tinted) << p;
    }
}

TEST_F(BackgroundTest, LevelChestBackdropFollowsTheSkin) {
    struct Case {
        BgPatternType pattern;
        bool chestBg, scaleable, sizeY;
    };
    const Case cases[] = {
        {BgPatternType::SOLID, true, false, false},
        {BgPatternType::SCALEABLE, false, true, false},
        {BgPatternType::SIZE_Y, false, false, true},
    };
    StartBare("Home");
    harness.Frames(1);
    auto& ui = Ui();
    engine::Canvas* chest = engine::UIFactory::CreateCanvas("LevelChest", 0);
    auto image = [&](const char* name) {
        auto* made = engine::UIFactory::CreateImage(chest->transform(), name, {}, {100, 100});
        made->gameObject()->SetActive(false);
        return made;
    };
    for (const Case& c : cases) {
        // Fresh images for each case. Bg starts switched on and the others off, so SCALEABLE has
        // to turn one off and another on, and a set-up that did nothing would fail.
        ui.levelChestBg = image("Bg");
        ui.levelChestBg->gameObject()->SetActive(true);
        ui.levelChestScalealbe = image("Scaleable");
        ui.levelChestSizeY = image("SizeY");
        ui.levelChestBGColor = image("Color");
        Apply({Skin(c.pattern, engine::Color(0.5f, 0.2f, 0.2f, 1), true)}, 0);
        int p = static_cast<int>(c.pattern);
        EXPECT_EQ(On(ui.levelChestBg), c.chestBg) << p;
        EXPECT_EQ(On(ui.levelChestScalealbe), c.scaleable) << p;
        EXPECT_EQ(On(ui.levelChestSizeY), c.sizeY) << p;
        EXPECT_TRUE(On(ui.levelChestBGColor)) << p;
        EXPECT_EQ(ui.levelChestBGColor->color, engine::Color(0.5f, 0.2f, 0.2f, 1)) << p;
    }
}

TEST_F(BackgroundTest, ColourCoverAndSnowFollowTheSkin) {
    const engine::Color tint(0.3f, 0.3f, 0.5f, 1);
    StartBare("Home");
    harness.Frames(1);
    auto& ui = Ui();
    Apply({Skin(BgPatternType::TILE, tint, true, Theme::SNOW)}, 0);
    EXPECT_TRUE(On(ui.fadeBGColor));
    EXPECT_EQ(ui.fadeBGColor->color, tint);
    EXPECT_TRUE(ui.snowVfx->activeSelf());
    // Same pattern with no colour cover and no theme: both effects must be taken away again, not
    // just left unset.
    Apply({Skin(BgPatternType::TILE, tint)}, 0);
    EXPECT_FALSE(On(ui.fadeBGColor));
    EXPECT_FALSE(ui.snowVfx->activeSelf());
    // A snowy skin in a scene without the effect shows nothing and fails nothing.
    engine::Destroy(ui.snowVfx.get());
    harness.Frames(1);
    Apply({Skin(BgPatternType::TILE, tint, false, Theme::SNOW)}, 0);
    EXPECT_FALSE(ui.snowVfx);
}

TEST_F(BackgroundTest, DarkSkinsWhitenTheGameScreensDescription) {
    harness.Start("Game");
    harness.Frames(2);
    FormGame* form = FormGame::Current();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->descText && form->descOutline);
    // The scene's own colours are kept for comparison. The dark skin has the same colour as the
    // light one and differs in isDark alone, so the flag, not the colour, decides the white text
    // and black outline.
    const engine::Color text = form->descText->color, outline = form->descOutline->color;
    BgSkinData light = Skin(BgPatternType::SOLID, engine::Color(0.9f, 0.9f, 0.8f, 1));
    Apply({light}, 0);
    EXPECT_EQ(form->descText->color, text);
    EXPECT_EQ(form->descOutline->color, outline);
    BgSkinData dark = light;
    dark.isDark = true;
    Apply({dark}, 0);
    EXPECT_EQ(form->descText->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(form->descOutline->color, engine::Color(0, 0, 0, 1));
}

TEST_F(ScenesTest, ChangeClearsTheFlyingTokens) {
    harness.Start("Home");
    harness.Advance(1);
    ASSERT_TRUE(GameManager::instance);
    auto& holder = GameManager::instance->ticketHolder;
    if (!holder) {
        engine::GameObject* go = engine::GameObject::Create("ticketHolder");
        engine::DontDestroyOnLoad(go);
        holder = go->transform();
    }
    const int before = holder->childCount();
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Token", holder.get());
    ASSERT_EQ(holder->childCount(), before + 3);
    Ui().ChangeScene(Scene::Game);
    // One frame is shorter than the fade-out, so the tokens must be gone well before Game opens.
    harness.Frames(1);
    ASSERT_TRUE(holder) << "the holder itself is kept";
    EXPECT_EQ(holder->childCount(), 0);
}

// The change spares the kept objects' tweens, but not the reward sound's delayed start: asked for just
// before Play changes the scene, the reward is never heard, nor does its start replay the click.
TEST_F(ScenesTest, ARewardSoundAskedForJustBeforeASceneChangeIsNeverHeard) {
    harness.Start("Home");
    SettleScene();
    ASSERT_TRUE(SoundManager::instance);
    // Drops sounds from start-up, so the one ui_click counted below is the Play button's.
    engine::AudioRecorder::Clear();
    SoundManager::instance->PlaySound(SOUND_TYPE::REWARD);
    ASSERT_TRUE(harness.Click("HomeCanvas/FormHome/PlayButton"));
    harness.Advance(1);
    EXPECT_EQ(engine::AudioRecorder::CountHeard("reward"), 0);
    EXPECT_EQ(engine::AudioRecorder::CountHeard("ui_click"), 1);
    EXPECT_EQ(Active(), "Game");
}

TEST_F(ScenesTest, LoadingOfZeroSecondsGoesHomeAtOnce) {
    StartBare("Loading", 0);
    // Nothing has been advanced yet: with a duration of 0 the bar is full and the change under way
    // by the time the scene has started.
    EXPECT_TRUE(Ui().IsChangingScene());
    EXPECT_FLOAT_EQ(Ui().formLoading->fillImage->fillAmount, 1);
    harness.Advance(1);
    EXPECT_EQ(Active(), "Home");
}

// The real game: Loading fills its bar, clears the first-start flag and reaches Home.
TEST_F(ScenesTest, GameStartsOnLoadingFillsTheBarAndReachesHome) {
    harness.Start("Loading");
    ASSERT_TRUE(UIManager::instance);
    ASSERT_TRUE(Ui().formLoading);
    engine::Ref<engine::Image> fill = Ui().formLoading->fillImage;
    ASSERT_TRUE(fill);
    const float duration = Ui().formLoading->loadDuration;
    EXPECT_LT(fill->fillAmount, 0.05f);
    float last = fill->fillAmount;
    bool rising = true;
    // Stops two steps short of the end: for a duration of 3 s that is 28 steps, 2.8 s, when the
    // bar must be nearly but not quite full. The 0.3 s after the loop then carries it past the
    // end.
    for (int step = 0; step < static_cast<int>(duration * 10) - 2; ++step) {
        harness.Advance(0.1f);
        if (fill->fillAmount + 1e-6f < last) rising = false;
        last = fill->fillAmount;
    }
    EXPECT_TRUE(rising) << "the bar never goes back";
    EXPECT_GT(last, 0.8f);
    EXPECT_LT(last, 1.0f);
    EXPECT_EQ(Active(), "Loading");
    harness.Advance(0.3f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    ASSERT_TRUE(DataManager::instance);
    EXPECT_FALSE(DataManager::instance->dataSaved.isFirstStart);
    harness.Advance(2);
    EXPECT_EQ(Active(), "Home");
    ASSERT_TRUE(UIManager::instance);
    EXPECT_FALSE(Ui().formLoading) << "formLoading is set only in the loading scene";
    EXPECT_TRUE(Ui().formHome);
}

// The bar follows its curve: a quick start that slows near the end, ahead of a straight fill halfway.
TEST_F(ScenesTest, TheLoadingBarFillsAlongItsCurve) {
    harness.Start("Loading");
    ASSERT_TRUE(Ui().formLoading && Ui().formLoading->loadingCurve);
    const float duration = Ui().formLoading->loadDuration;
    ASSERT_GT(duration, 0.5f);
    harness.Advance(duration / 2);
    const float half = Ui().formLoading->fillImage->fillAmount;
    EXPECT_NEAR(half, Ui().formLoading->loadingCurve(0.5f), 0.05f);
    EXPECT_GT(half, 0.6f) << "ahead of a straight fill";
}

TEST_F(ScenesTest, EachSceneSetsOnlyItsOwnScreen) {
    // Starts the real scenes one after another, each directly and not by way of Loading, so each
    // must have the shared managers without a scene before it.
    for (Scene scene : {Scene::Loading, Scene::Home, Scene::Game, Scene::Challenge}) {
        harness.Start(SceneName(scene));
        ASSERT_TRUE(UIManager::instance) << SceneName(scene);
        const UIManager& ui = Ui();
        EXPECT_EQ(static_cast<bool>(ui.formLoading), scene == Scene::Loading) << SceneName(scene);
        EXPECT_EQ(static_cast<bool>(ui.formHome), scene == Scene::Home) << SceneName(scene);
        EXPECT_EQ(static_cast<bool>(ui.formGame), scene == Scene::Game) << SceneName(scene);
        EXPECT_EQ(static_cast<bool>(ui.formChallenge), scene == Scene::Challenge) << SceneName(scene);
        EXPECT_TRUE(DataManager::instance && GameManager::instance && AdsManager::Ins) << SceneName(scene);
    }
}

}  // namespace

namespace {

TEST_F(ScenesTest, ChallengeScreenShowsItsShopAndLeadsHome) {
    harness.Start("Challenge");
    ASSERT_TRUE(UIManager::instance);
    ASSERT_TRUE(Ui().formChallenge);
    ASSERT_TRUE(Ui().formChallenge->popupShopTicket);
    auto& data = DataManager::instance->dataSaved;
    // Three different numbers, so a counter wired to the wrong field would show. They are set
    // before the shop opens.
    data.ticket = 12;
    data.silverTicket = 3;
    data.goldenScrew = 40;
    harness.Advance(1);
    // The first challenge ever opens the tutorial.
    ASSERT_TRUE(harness.Click("ChallengeCanvas/Popups/PopupChallengeTut/Panel/Close"));
    // Gives the closing tutorial time to go before the button behind it is tapped.
    harness.Advance(0.5f);
    ASSERT_TRUE(harness.Click("ChallengeCanvas/HUD/InfoBar/SilverTicket/Plus"));
    harness.Frames(2);
    EXPECT_EQ(harness.ReadText("ChallengeCanvas/Popups/PopupShopTicket/Panel/Ticket/Value"), "12");
    EXPECT_EQ(harness.ReadText("ChallengeCanvas/Popups/PopupShopTicket/Panel/SilverTicket/Value"), "3");
    EXPECT_EQ(harness.ReadText("ChallengeCanvas/Popups/PopupShopTicket/Panel/GoldenScrew/Value"), "40");
    ASSERT_TRUE(harness.Click("ChallengeCanvas/Popups/PopupShopTicket/Panel/Close"));
    harness.Frames(1);
    EXPECT_FALSE(Ui().formChallenge->popupShopTicket->gameObject()->activeSelf());
    ASSERT_TRUE(harness.Click("ChallengeCanvas/HUD/TopBar/Pause"));
    harness.Advance(0.5f);
    ASSERT_TRUE(harness.Click("ChallengeCanvas/Popups/PopupChallengePause/Panel/Home"));
    harness.Advance(2);
    EXPECT_EQ(Active(), "Home");
}

}  // namespace
