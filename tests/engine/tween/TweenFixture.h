#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

// A headless application with the tween module installed; frames of a quarter second by default,
// so tween times fall on exact binary fractions.
class TweenTest : public EngineTest {
protected:
    static constexpr float DT = 0.25f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::AddModule(std::make_shared<engine::TweenModule>());
        calls.clear();
    }
    void Step(int n = 1, float dt = DT) { Frames(n, dt); }
    engine::Transform* MakeTransform(const std::string& name = "t", engine::Vector3 at = {}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetLocalPosition(at);
        return go->transform();
    }
    std::function<void()> Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }

    std::vector<std::string> calls;
};
