/*
 * Runs the whole game inside a test. Start installs fake clocks, starts the engine and loads a
 * scene. Gestures inject an input event and then step a frame, so the game has reacted when the
 * call returns. Click goes through the same path after WhyNotClickable finds no obstacle. World
 * positions count y from the bottom and pointer positions from the top, so points are flipped in
 * between. Stop shuts the engine down and then resets the process-wide state.
 */
#include "GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameScenes.h"
#include "support/StaticState.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UITree.h"
#include "foundation/UserConfigManager.h"
#include "platform/RemoteConfig.h"

namespace {

// Climbs the parents and puts each name in front, giving the "Canvas/Popup/Close" form that Find
// takes. A null object gives an empty path.
std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

// Derived from this source file's own path, so offline-settings.json must stay in the same folder
// as this file.
std::string OfflineSettings() {
    return (std::filesystem::path(__FILE__).parent_path() / "offline-settings.json").string();
}

}  // namespace

GameHarness::GameHarness() = default;

GameHarness::~GameHarness() { Stop(); }

void GameHarness::Start(const std::string& sceneName, const Options& options) {
    // Ends an earlier run first. This has to precede the fake clocks, because Stop resets the
    // clock sources.
    Stop();
    clock_ = std::make_shared<engine::FakeClock>();
    monotonic_ = std::make_shared<engine::FakeMonotonic>();
    engine::Clock::SetDevice(clock_);
    engine::MonotonicSource::Set(monotonic_);
    // Set before the engine starts; the last argument replaces a value already in the environment.
    setenv("PLANKORA_SETTINGS", OfflineSettings().c_str(), 1);

    engine::EngineOptions engineOptions;
    engineOptions.app.headless = true;
    engineOptions.app.logToFile = false;
    std::string dir = options.dataDir;
    // Only a folder chosen here is recorded in ownDataDir_. One passed by the caller outlives
    // Stop, so a second Start can find the same data.
    if (dir.empty()) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "run";
        // Parameterised tests carry slashes in their names; the folder stays one level deep.
        for (char& c : name)
            if (c == '/') c = '_';
        // Test Wins of suite Board gets "plankora-harness-Board-Wins". The name repeats between
        // runs, hence the removal of what an earlier run left.
        dir = testing::TempDir() + "plankora-harness-" + name;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        ownDataDir_ = dir;
    }
    engineOptions.app.dataDir = dir;
    // A failed ASSERT returns from Start alone; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(engine::StartEngine(engineOptions)) << "the engine did not start";
    // Set before the scene lookup, so that Stop still shuts the engine down when the scene name is
    // unknown.
    running_ = true;
    engine::UIModule::Install();
    engine::Renderer::SetScreenSize(options.width, options.height);
    if (options.registerGameScenes) RegisterGameScenes();
    int index = engine::SceneManager::IndexOf(sceneName);
    ASSERT_GE(index, 0) << "no scene named " << sceneName;
    engine::SceneManager::LoadScene(index);
    Frames(1);
}

void GameHarness::Stop() {
    if (running_) {
        // Cleared first, so a repeated Stop skips the engine part. The engine stops while its fake
        // clocks are still installed, and the reset follows.
        running_ = false;
        engine::StopEngine();
        ResetStaticState();
        unsetenv("PLANKORA_SETTINGS");
    }
    // Kept outside the block above, so the folder also goes when the engine never started.
    if (!ownDataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownDataDir_, ec);
        ownDataDir_.clear();
    }
}

// Splits at the first slash: "Canvas/Popup/Close" looks for a root "Canvas" and asks its transform
// for "Popup/Close". When several roots share the name, the search moves on to the next one if the
// rest of the path is not found.
engine::GameObject* GameHarness::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (engine::Scene* scene : engine::Lifecycle::LoadedScenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            // A root already marked for destruction is passed over, so a live one of the same name
            // can be found.
            if (root->name != head || root->IsDestroyRequested()) continue;
            if (slash == std::string::npos) return root;
            if (engine::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return nullptr;
}

// The order of the checks matters: each relies on those before it, and the first that fails names
// the cause. The hit test comes last, since it needs a shown object with its centre on screen.
std::string GameHarness::WhyNotClickable(engine::Button* button) const {
    if (!button || !button->IsAlive()) return "no button";
    engine::GameObject* go = button->gameObject();
    const std::string name = PathOf(go);
    if (!go->activeInHierarchy()) return "'" + name + "' is hidden (inactive)";
    if (!button->enabled()) return "'" + name + "' has its button disabled";
    // Brings the canvases up to date before state and position are read, as the test may have just
    // changed them.
    engine::Canvas::ForceUpdateCanvases();
    auto* rt = go->GetComponent<engine::RectTransform>();
    engine::UINodeState state;
    if (!rt || !engine::UITree::StateOf(rt, state)) return "'" + name + "' is not on a shown canvas";
    if (state.alpha <= 0) return "'" + name + "' is hidden (alpha 0)";
    if (!button->IsInteractable()) return "'" + name + "' is not interactable";
    engine::Vector2 c = rt->WorldCenter();
    // The far edges are outside: at a width of 1080, x = 1079.5 passes and x = 1080 does not.
    if (c.x < 0 || c.y < 0 || c.x >= engine::Renderer::screenWidth() || c.y >= engine::Renderer::screenHeight())
        return "'" + name + "' is off screen";
    engine::GameObject* hit = engine::EventSystem::Raycast(c);
    if (!hit) return "'" + name + "' takes no hits at its centre (no raycast target)";
    // The ray may hit a child such as a label, so the object that would handle the click is
    // compared, not the hit itself.
    if (engine::EventSystem::ClickHandlerFor(hit) != go) {
        if (!state.blocksRaycasts) return "'" + name + "' lets taps through (its canvas group blocks no raycasts)";
        return "'" + name + "' is covered by '" + PathOf(hit) + "'";
    }
    return "";
}

testing::AssertionResult GameHarness::Click(const std::string& path) {
    engine::GameObject* go = Find(path);
    if (!go) return testing::AssertionFailure() << "no object at '" << path << "'";
    auto* button = go->GetComponent<engine::Button>();
    if (!button) return testing::AssertionFailure() << "'" << path << "' has no Button";
    return Click(button);
}

// A temporary listener counts the clicks, so success means that onClick really fired and not just
// that a tap was sent.
testing::AssertionResult GameHarness::Click(engine::Button* button) {
    std::string why = WhyNotClickable(button);
    if (!why.empty()) return testing::AssertionFailure() << "cannot click: " << why;
    int clicks = 0;
    int id = button->onClick.AddListener([&clicks] { ++clicks; });
    // The click may destroy the button, for example by closing its popup. The reference then tests
    // false and the button is not touched again.
    engine::Ref<engine::Button> ref(button);
    engine::Vector2 c = button->gameObject()->GetComponent<engine::RectTransform>()->WorldCenter();
    // Flips y for the pointer: on a screen 1920 high, a centre at y = 500 is tapped at 1420.
    Tap({c.x, static_cast<float>(engine::Renderer::screenHeight()) - c.y});
    // The listener refers to the local counter, so it must not stay on a button that outlives this
    // call.
    if (ref) ref->onClick.RemoveListener(id);
    if (clicks != 1) return testing::AssertionFailure() << "the tap on '" << PathOf(ref ? ref->gameObject() : nullptr)
                                                        << "' did not click it";
    return testing::AssertionSuccess();
}

std::string GameHarness::ReadText(const std::string& path, bool plain) const {
    engine::GameObject* go = Find(path);
    if (!go) {
        ADD_FAILURE() << "no object at '" << path << "'";
        return "";
    }
    auto* text = go->GetComponent<engine::Text>();
    // Falls back to a Text further down, inactive ones included. Finding none gives "" without
    // failing the test, unlike a missing object.
    if (!text) text = go->GetComponentInChildren<engine::Text>(true);
    if (!text) return "";
    return plain ? engine::RichText::StripTags(text->text()) : text->text();
}

engine::Vector2 GameHarness::ScreenCentre(const std::string& path) const {
    engine::GameObject* go = Find(path);
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        ADD_FAILURE() << "no UI object at '" << path << "'";
        return {};
    }
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector2 c = rt->WorldCenter();
    return {c.x, static_cast<float>(engine::Renderer::screenHeight()) - c.y};
}

void GameHarness::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::Application::Step(dt);
}

void GameHarness::Advance(float seconds, float dt) {
    // The small allowance absorbs rounding: sixty steps of 1/60 may add up to just under 1, and
    // without it a 61st frame would run.
    double end = engine::Time::time + seconds - 1e-6;
    // Bounds the loop should game time fail to move forward.
    int guard = 0;
    while (engine::Time::time < end && guard++ < 1000000) {
        // Checked before each frame, because a frame can itself pause the game and the end would
        // then never be reached.
        if (engine::Time::timeScale <= 0) {
            ADD_FAILURE() << "Advance: time is stopped (timeScale 0)";
            return;
        }
        engine::Application::Step(dt);
    }
}

void GameHarness::AdvanceClock(double seconds) { clock_->AdvanceSeconds(seconds); }

bool GameHarness::AwaitLevelRecords(float dt) {
    auto read = [] { return UserConfigManager::Instance && UserConfigManager::Instance->isGetData; };
    // Each of at most 400 rounds waits for the remote configuration and then runs a frame, in
    // which the game can take up the answer. Instance is tested as well, since it may still be
    // null.
    for (int i = 0; i < 400 && !read(); ++i) {
        platform::RemoteConfig::DefaultInstance().WaitIdle(5);
        Frames(1, dt);
    }
    return read();
}

void GameHarness::PointerDown(engine::Vector2 p) {
    engine::Input::InjectPointerDown(p.x, p.y);
    Frames(1);
}

void GameHarness::PointerMove(engine::Vector2 p) {
    engine::Input::InjectPointerMove(p.x, p.y);
    Frames(1);
}

void GameHarness::PointerUp(engine::Vector2 p) {
    engine::Input::InjectPointerUp(p.x, p.y);
    Frames(1);
}

// Press and release fall in separate frames, so the game sees the button held for one frame.
void GameHarness::Tap(engine::Vector2 p) {
    PointerDown(p);
    PointerUp(p);
}

void GameHarness::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
    PointerDown(from);
    // Counts from 1, as the press already covered the start. With 8 steps the first move is 1/8 of
    // the way and the last lands on the end point.
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    PointerUp(to);
}

void GameHarness::Wheel(float notches) {
    engine::Input::InjectWheel(0, notches);
    Frames(1);
}

bool GameHarness::Screenshot(const std::string& path) {
    engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
    if (!target.ok()) return false;
    // Builds the picture from the present state without stepping, so taking a screenshot advances
    // no game time.
    target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
    return target.SavePng(path);
}
