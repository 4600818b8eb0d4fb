/*
 * Builds small UI trees in a headless application and feeds them pointer input without a window.
 * Each builder stacks on the one before it: a button is made from an image, which is made from a
 * rect under a given parent, so a canvas has to exist first to serve as the root. Tap and Drag
 * then hand made-up pointer states to the event system, one call for each frame. The screen size
 * and the event system are shared static state, which is why SetUp and TearDown both reset the
 * latter.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TempFolder.h"

// A headless application with a 1080x1920 screen, and builders for small UI trees.
class UiTest : public testing::Test {
protected:
    // The folder is created before Init because the configuration carries its path.
    void SetUp() override {
        engine::AppConfig config;
        config.headless = true;
        dataFolder = std::make_unique<TempFolder>("plankora-ui");
        config.dataDir = dataFolder->path();
        config.logToFile = false;
        engine::Application::Init(config);
        engine::Renderer::SetScreenSize(1080, 1920);
        engine::EventSystem::Reset();
    }
    // Shutdown runs while the data folder still exists; the folder goes last.
    void TearDown() override {
        engine::Application::Shutdown();
        engine::SceneManager::ClearRegistry();
        engine::EventSystem::Reset();
        dataFolder.reset();
    }

    static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // A rect anchored at the parent's centre.
    static engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                           engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt;
    }
    static engine::Image* MakeImage(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size, engine::Color color = engine::Color::white()) {
        auto* rt = MakeRect(parent, name, pos, size);
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    static engine::Button* MakeButton(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
                                      engine::Vector2 size, int* clicks) {
        auto* image = MakeImage(parent, name, pos, size);
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        // The listener keeps the raw pointer, so the counter has to outlive the button. A null
        // pointer gives a button without a listener.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // A press and a release at a screen point (origin bottom-left, y up), one frame each.
    static void Tap(engine::Vector2 p) {
        // The three flags mean pressed in this frame, released in this frame, and held down.
        engine::EventSystem::Process({p, true, false, true, {}});
        engine::EventSystem::Process({p, false, true, false, {}});
    }
    // Press at `from`, move in steps to `to`, release there.
    static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
        engine::EventSystem::Process({from, true, false, true, {}});
        // With 6 steps, t runs from 1/6 to 1, so the last move already lies on the end point and
        // the release adds no motion. With 0 steps the loop is skipped, and so is the division.
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::EventSystem::Process({from + (to - from) * t, false, false, true, {}});
        }
        engine::EventSystem::Process({to, false, true, false, {}});
    }
    // The component may be of another type, but its object needs a RectTransform, since the lookup
    // is used unchecked.
    static engine::Vector2 Centre(engine::Component* c) {
        return c->gameObject()->GetComponent<engine::RectTransform>()->WorldCenter();
    }

    std::unique_ptr<TempFolder> dataFolder;
};
