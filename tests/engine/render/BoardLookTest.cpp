/*
 * Draws a small board of plates, screws and holes offscreen and samples two pixels to check that a
 * hole comes out dark and a screw head light. BuildBoard fills the scene and must run before Draw,
 * and the pixels are read only after that. Sample points are given in world units and go through
 * the camera, so they follow changes to its size or position.
 */
#include <cstdlib>

#include "RenderFixture.h"

namespace {

using engine::Color;
using engine::Vector3;

struct PlateSpec {
    engine::Vector2 position;
    float angle;
    float length;
    Color color;
    std::vector<engine::Vector2> screws;  // local
};

class BoardLookTest : public RenderTest {
protected:
    void BuildBoard() {
        camera->orthographicSize = 17.8f;
        camera->backgroundColor = Color(0.27f, 0.43f, 0.5f);
        camera->transform()->SetPosition({0, 1.5f, -10});
        auto* base = engine::GameObject::Create("Base");
        base->transform()->SetPosition({0, 0, 0});
        auto* br = base->AddComponent<engine::SpriteRenderer>();
        engine::PolygonSpriteOptions plain;
        plain.look = engine::PolygonLook::Plain;
        plain.color = Color(0.24f, 0.27f, 0.35f);
        plain.rimWidth = 0.45f;
        plain.shadowAlpha = 0.4f;
        br->sprite = engine::Sprites::Polygon(RoundedBox(17.5f, 20.5f, 1.1f), plain);
        br->sortingOrder = 0;

        const Color orange(0.93f, 0.6f, 0.3f), red(0.9f, 0.42f, 0.42f), green(0.45f, 0.75f, 0.4f),
            blue(0.4f, 0.6f, 0.9f);
        // Each entry is position, angle in degrees, length, colour and screw positions. Screws lie
        // on the plate's long axis, within half its length: 6 against 7.25 for the first.
        std::vector<PlateSpec> plates = {
            {{0, 7.5f}, 0, 14.5f, orange, {{-6, 0}, {6, 0}}},
            {{-2.8f, -1.0f}, -50, 12, green, {{-4.8f, 0}, {4.8f, 0}}},
            {{0.8f, 1.5f}, 45, 11, red, {{-4.2f, 0}, {4.2f, 0}}},
            {{6.4f, -1.0f}, 90, 10, blue, {{-3.8f, 0}, {3.8f, 0}}},
        };
        int layer = 0;
        for (const PlateSpec& p : plates) {
            auto* go = engine::GameObject::Create("Plate");
            go->transform()->SetPosition({p.position.x, p.position.y, 0});
            go->transform()->SetEulerAngles({0, 0, p.angle});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            engine::PolygonSpriteOptions wood;
            wood.color = p.color;
            r->sprite = engine::Sprites::Polygon(Capsule(p.length, 1.2f), wood);
            // Each plate takes two orders, its own and the next for its holes: 10 and 11, then 12
            // and 13, up to 16 and 17. Screws at 25 stay above them all, so a fifth plate still
            // fits but more than seven would reach 25.
            r->sortingOrder = 10 + layer * 2;
            for (const auto& s : p.screws) {
                // Needs the position and rotation set above. The blue plate at (6.4, -1) is turned
                // 90 degrees, so its local (3.8, 0) lands at (6.4, 2.8).
                Vector3 world = go->transform()->TransformPoint({s.x, s.y, 0});
                AddSprite("hole", world, Color::white(), 1.05f, 2);
                AddSprite("plate_hole", world, Color::white(), 1.0f, 11 + layer * 2);
                AddSprite("screw", world, Color::white(), 1.05f, 25);
            }
            ++layer;
        }
        AddSprite("hole", {-6.5f, -5.5f, 0}, Color::white(), 1.05f, 2);
        AddSprite("hole", {2.5f, -7.0f, 0}, Color::white(), 1.05f, 2);
    }
};

TEST_F(BoardLookTest, BoardSceneDrawsPlatesScrewsAndHoles) {
    BuildBoard();
    Draw();
    TempFolder folder("plankora-board-look");
    ASSERT_TRUE(target->SavePng(folder / "board.png"));
    if (const char* keep = std::getenv("PLANKORA_LOOK_PNG")) target->SavePng(keep);
    // The free hole at (-6.5, -5.5) is dark; a screw head is light metal.
    Vector3 hole = camera->WorldToScreenPoint({-6.5f, -5.5f, 0});
    Color h = target->ColorAt(static_cast<int>(hole.x), static_cast<int>(hole.y));
    // The sum of three channels runs from 0 to 3. The bare base colour adds up to 0.86, so a
    // missing hole would fail here.
    EXPECT_LT(h.r + h.g + h.b, 0.5f);
    // The first plate is not rotated, so its left screw sits at (-6, 7.5); the sample is taken
    // slightly off that centre.
    Vector3 screw = camera->WorldToScreenPoint({-6 + 0.2f, 7.5f + 0.25f, 0});
    Color s = target->ColorAt(static_cast<int>(screw.x), static_cast<int>(screw.y));
    EXPECT_GT(s.r + s.g + s.b, 1.8f);
}

}  // namespace

