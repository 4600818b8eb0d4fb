#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
}

// Drives the headless game for whole-game tests: starts the engine on a scene with fake clocks, finds
// objects by name path, clicks buttons the way a player would (a real hit test through the input
// queue), reads texts, injects pointer gestures, advances frames and time, and renders PNGs.
// Screen points are pixels of the output with the origin at the top-left, as engine::Input reads them.
class GameHarness {
public:
    struct Options {
        std::string dataDir;            // empty: a fresh folder under the test temp dir, removed by Stop
        int width = 1080, height = 1920;  // the screen
        bool registerGameScenes = true;   // the game's Loading, Home, Game and Challenge scenes
    };

    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the engine (input, tweens, UI and the rest of the engine modules) and loads the scene.
    void Start(const std::string& sceneName, const Options& options);
    void Start(const std::string& sceneName) { Start(sceneName, Options()); }
    void Stop();
    bool running() const { return running_; }

    // An object by path of names from a root ("Canvas/Popup/Close"), inactive ones included; null if none.
    engine::GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Taps the button's centre through the input queue after checking it can be clicked: it exists, is
    // shown, is interactable and is the topmost target there (not covered nor blocked). Fails otherwise.
    testing::AssertionResult Click(const std::string& path);
    testing::AssertionResult Click(engine::Button* button);
    // Why the button cannot be clicked now, or empty when it can.
    std::string WhyNotClickable(engine::Button* button) const;
    // The text of the Text on that object or below it ("" when none; tags are kept unless plain).
    std::string ReadText(const std::string& path, bool plain = false) const;
    // Where an object's centre is on screen (top-left origin).
    engine::Vector2 ScreenCentre(const std::string& path) const;

    void Frames(int count, float dt = 1.0f / 60.0f);
    // Runs frames until this much game time has passed.
    void Advance(float seconds, float dt = 1.0f / 60.0f);
    // Moves the device clock (dates, days) without running frames.
    void AdvanceClock(double seconds);
    // Frames until the per-user level records are read from the remote configuration (read on a worker
    // thread), so a step starts with its remote time however busy the machine is; false if they never come.
    bool AwaitLevelRecords(float dt = 1.0f / 60.0f);
    // Frames (with a short real pause between, for answers coming on other threads) until the condition
    // holds; false if it never does.
    template <class F>
    bool PumpUntil(F done, float dt) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frames(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    engine::FakeClock& clock() { return *clock_; }

    void Tap(engine::Vector2 screen);
    void PointerDown(engine::Vector2 screen);
    void PointerMove(engine::Vector2 screen);
    void PointerUp(engine::Vector2 screen);
    // Press, move in steps (one frame each), release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 8);
    void Wheel(float notches);

    // Draws the current frame offscreen and writes it as PNG.
    bool Screenshot(const std::string& path);

private:
    std::shared_ptr<engine::FakeClock> clock_;
    std::shared_ptr<engine::FakeMonotonic> monotonic_;
    std::string ownDataDir_;  // the folder Start made, removed by Stop
    bool running_ = false;
};
