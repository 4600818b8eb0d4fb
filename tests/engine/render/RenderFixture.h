/*
 * Render tests share this scene: SetUp fixes the screen size and makes the camera and a target of
 * the same size, tests add sprites, and Draw builds a frame from the live objects and rasterises
 * it into the target. Pixels are then read back and compared with Near. The outline helpers return
 * counter-clockwise polygons around the origin whose last point is not a repeat of the first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

// A headless app with a main camera over a 540x960 screen, and an offscreen target to draw into.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        // Half the visible height in world units: 960 / (2 * 10) = 48, which also makes the view
        // 540 / 48 = 11.25 units wide.
        camera->orthographicSize = 10;  // 48 pixels per unit
        camera->backgroundColor = engine::Color(0, 0, 0, 1);
        target = std::make_unique<engine::OffscreenTarget>(WIDTH, HEIGHT);
    }
    void TearDown() override {
        target.reset();
        EngineTest::TearDown();
    }
    void Draw() { target->Draw(engine::Renderer::BuildFrame(), camera->backgroundColor); }
    engine::SpriteRenderer* AddSprite(const std::string& name, engine::Vector3 position, engine::Color color,
                                      float scale = 1, int order = 0) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* r = go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(name));
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    // Alpha is left out of the comparison; the default tolerance is about 15 steps of an 8-bit
    // channel.
    static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance;
    }
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;
    engine::Camera* camera = nullptr;
    std::unique_ptr<engine::OffscreenTarget> target;
};

// A capsule outline (a plate) from x0 to x1 along x, with the given radius.
inline std::vector<engine::Vector2> Capsule(float length, float radius, int arcSegments = 10) {
    std::vector<engine::Vector2> pts;
    // Distance from the origin to each cap's centre: length 8 and radius 1.2 give 2.8, so the tips
    // are at -4 and 4. A length under twice the radius makes this negative and the outline crosses
    // itself.
    float half = length / 2 - radius;
    for (int i = 0; i <= arcSegments; ++i) {
        float a = -engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(arcSegments);
        pts.emplace_back(half + std::cos(a) * radius, std::sin(a) * radius);
    }
    // The left cap carries on from 90 to 270 degrees; the straight sides are the edges joining the
    // two arcs.
    for (int i = 0; i <= arcSegments; ++i) {
        float a = engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(arcSegments);
        pts.emplace_back(-half + std::cos(a) * radius, std::sin(a) * radius);
    }
    return pts;
}

inline std::vector<engine::Vector2> RoundedBox(float w, float h, float radius, int arcSegments = 6) {
    std::vector<engine::Vector2> pts;
    const engine::Vector2 centres[4] = {{w / 2 - radius, -h / 2 + radius}, {w / 2 - radius, h / 2 - radius},
                                        {-w / 2 + radius, h / 2 - radius}, {-w / 2 + radius, -h / 2 + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= arcSegments; ++i) {
            // Corner c covers the quarter turn from (c - 1) * 90 to c * 90 degrees, so the centres
            // must stay in counter-clockwise order from the bottom right.
            float a = -engine::Mathf::PI / 2 + engine::Mathf::PI / 2 * (static_cast<float>(c) + static_cast<float>(i) / arcSegments);
            pts.emplace_back(centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius);
        }
    return pts;
}
