/*
 * Builds the challenge pieces in code: two baked white sprites that are tinted per piece, the
 * plate under the picture, and templates for holes, screws and sample markers. A template is a
 * name with a function that fills a fresh object, so the parts are created and wired when it is
 * instantiated. BuildHole and the screw template call RegisterSprites first, so they do not depend
 * on the scene having done so.
 */
#include "challenge/ChallengePieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BoardLayers.h"
#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeScrew.h"
#include "challenge/authoring/ChallengeSampleHole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace {

using engine::Color;
using engine::SpriteBaker;
using engine::Vector2;

// Higher orders draw on top: the plate lies under the tiles and the socket sits on its tile.
constexpr int ORDER_PLATE = 5;
constexpr int ORDER_TILE = 10;
constexpr float PLATE_MARGIN = 0.95f;  // beyond the outer holes' centres
constexpr float PLATE_CORNER = 0.9f;
constexpr int ORDER_SOCKET = 11;

// Signed distance from a point to a rounded rectangle: negative inside, 0 on the edge, positive
// outside. For half size 0.47 and radius 0.14, the point (0.47, 0) gives 0.14 - 0.14 = 0 and the
// centre gives -0.33 - 0.14 = -0.47. The radius must not exceed the smaller half size.
float RoundedBox(Vector2 p, Vector2 half, float radius) {
    Vector2 q(std::abs(p.x) - half.x + radius, std::abs(p.y) - half.y + radius);
    Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A white tile lit from the top: the tint gives it the pixel's colour, the bevel keeps it from looking flat.
std::shared_ptr<engine::Sprite> BakeTile() {
    SpriteBaker::Options options;
    options.pad = 0.08f;
    options.pixelsPerUnit = {96, 48, 24};
    options.shadowAlpha = 0.35f;
    options.shadowSoftness = 0.06f;
    options.shadowOffset = Vector2(0.03f, -0.05f);
    return SpriteBaker::Bake(
        "challenge_tile", [](Vector2 p) { return RoundedBox(p, {0.47f, 0.47f}, 0.14f); },
        [](Vector2 p, float d) {
            // Over the tile's height, from -0.47 to 0.47, the light runs from about 0.22 to 0.78,
            // so the shading stays soft at both ends.
            float light = engine::Mathf::Clamp01(0.5f + p.y * 0.6f);
            Color c = SpriteBaker::Mix(Color(0.8f, 0.8f, 0.82f), Color(1, 1, 1), light);
            // The distance d is negative inside, so the bevel is 0 deeper than 0.07 and full
            // within 0.02 of the edge.
            float bevel = SpriteBaker::SmoothStep(-0.07f, -0.02f, d);
            // The split between the light and dark edge is slightly tilted: at x = 0.47 it lies at
            // y = -0.094, at x = -0.47 at y = 0.094, as if the light came from the upper right.
            Color edge = p.y > -p.x * 0.2f ? Color(1, 1, 1) : Color(0.62f, 0.62f, 0.66f);
            return SpriteBaker::Mix(c, edge, bevel * 0.8f);
        },
        options);
}

// A screw's thread: a rounded bar with grooves, white so the tint gives it the screw's colour.
std::shared_ptr<engine::Sprite> BakeThread() {
    SpriteBaker::Options options;
    // The bounds equal the bar's half size below. With a radius of 0.5, the full half width, its
    // ends become half circles.
    options.min = Vector2(-0.5f, -1.95f);
    options.max = Vector2(0.5f, 1.95f);
    options.pad = 0.06f;
    options.pixelsPerUnit = {48, 24, 12};
    return SpriteBaker::Bake(
        "challenge_thread", [](Vector2 p) { return RoundedBox(p, {0.5f, 1.95f}, 0.5f); },
        [](Vector2 p, float) {
            // Brightest along the middle, where it is 1, and down to about 0.7 at x = 0.5, which
            // makes the flat bar look round.
            float shade = 0.62f + 0.38f * (1 - std::abs(p.x) * 1.6f);
            // The x term slants the grooves. They repeat about every 0.7 units (2 pi / 9), which
            // gives five to six along the 3.9 unit bar.
            float groove = 0.5f + 0.5f * std::sin((p.y + p.x * 0.35f) * 9.0f);
            float v = shade * (0.78f + 0.22f * groove);
            return Color(v, v, v * 1.02f);
        },
        options);
}

// Adds a named child with one sprite and returns its renderer, so the caller can keep it for later
// tinting or sorting. Position is left alone, so the child sits at its parent's origin.
engine::SpriteRenderer* Child(engine::Transform* parent, const char* name, const char* sprite, int order, Color color,
                             Vector2 scale) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalScale({scale.x, scale.y, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    renderer->sortingOrder = order;
    renderer->color = color;
    return renderer;
}

}  // namespace

void ChallengePieces::RegisterSprites() {
    if (!engine::Sprites::Has("challenge_tile")) engine::Sprites::Register("challenge_tile", BakeTile());
    if (!engine::Sprites::Has("challenge_thread")) engine::Sprites::Register("challenge_thread", BakeThread());
}

void ChallengePieces::BuildHole(engine::GameObject& go, int holeTypeId, Color color) {
    RegisterSprites();
    go.layer = BoardLayers::Layer(BoardLayers::HOLE);
    // The tile shape is 0.94 wide, so at scale 1.3 it covers 1.22 units. On a pitch of 1.36 by
    // 1.39 that leaves a narrow strip of plate between neighbours.
    engine::SpriteRenderer* tile = Child(go.transform(), "Tile", "challenge_tile", ORDER_TILE, color, {1.3f, 1.3f});
    Child(go.transform(), "Socket", "hole", ORDER_SOCKET, Color(1, 1, 1, 0.92f), {0.62f, 0.62f});
    auto* collider = go.AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(HOLE_RADIUS);
    // As a trigger the collider can be found by queries without pushing other bodies.
    collider->SetIsTrigger(true);
    auto* hole = go.AddComponent<ChallengeHole>();
    // ChallengeLevel::DrawDeal reads a screw's tint from this renderer, so it must be the coloured
    // tile and not the socket.
    hole->holeSpr = tile;
    hole->holeTypeId = holeTypeId;
    hole->currentColor = color;
}

void ChallengePieces::BuildPlate(engine::GameObject& root, engine::Rect area) {
    // The area spans the outer holes' centres, and the margin carries the plate past them. An area
    // 4 wide gives halfW = 2 + 0.95 = 2.95.
    const float halfW = area.width * 0.5f + PLATE_MARGIN, halfH = area.height * 0.5f + PLATE_MARGIN;
    std::vector<Vector2> outline;
    const struct {
        float x, y, start;
    } corners[] = {{halfW - PLATE_CORNER, halfH - PLATE_CORNER, 0},
                   {-halfW + PLATE_CORNER, halfH - PLATE_CORNER, 90},
                   {-halfW + PLATE_CORNER, -halfH + PLATE_CORNER, 180},
                   {halfW - PLATE_CORNER, -halfH + PLATE_CORNER, 270}};
    // The corners run counter-clockwise from the top right, and each arc starts at the angle where
    // the previous one ended. The straight sides come from joining the last point of one arc to
    // the first of the next.
    for (const auto& corner : corners)
        for (int i = 0; i <= 6; ++i) {
            // Seven points in steps of 15 degrees cover a quarter circle, 28 points in all. With
            // halfW 2.95 the first corner's centre is at x = 2.05 and its arc starts at 2.05 + 0.9
            // = 2.95.
            float a = (corner.start + 15.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
            outline.emplace_back(corner.x + PLATE_CORNER * std::cos(a), corner.y + PLATE_CORNER * std::sin(a));
        }
    engine::PolygonSpriteOptions look;
    look.look = engine::PolygonLook::Plain;
    look.color = Color(0.2f, 0.23f, 0.3f, 1);
    look.rimWidth = 0.3f;
    look.shadowAlpha = 0.5f;
    engine::GameObject* plate = engine::GameObject::Create("Plate", root.transform());
    // The outline is built around the origin, so the object itself is moved to the middle of the
    // area.
    plate->transform()->SetLocalPosition({area.center().x, area.center().y, 0});
    auto* renderer = plate->AddComponent<engine::SpriteRenderer>(engine::Sprites::Polygon(outline, look));
    renderer->sortingOrder = ORDER_PLATE;
}

engine::Prefab ChallengePieces::HoleTemplate() {
    // Id 0 and white are starting values; whoever places the hole sets its real id and tint.
    return {"ChallengeHole", [](engine::GameObject& go) { BuildHole(go, 0, Color::white()); }};
}

engine::Prefab ChallengePieces::ScrewTemplate() {
    return {"ChallengeScrew", [](engine::GameObject& go) {
                RegisterSprites();
                go.layer = BoardLayers::Layer(BoardLayers::SCREW);
                auto* collider = go.AddComponent<engine::CircleCollider2D>();
                collider->SetRadius(SCREW_RADIUS);
                collider->SetIsTrigger(true);
                engine::GameObject* visual = engine::GameObject::Create("Visual", go.transform());
                // Children of this node are measured in its scale: the 3.9 unit thread comes out
                // about 1.05 units long, and the distances the head and body are tweened shrink by
                // the same 0.27.
                visual->transform()->SetLocalScale({SCREW_VISUAL_SCALE, SCREW_VISUAL_SCALE, 1});
                // Body and head hang side by side under the visual, so a lift can move them in
                // opposite directions.
                engine::GameObject* body = engine::GameObject::Create("screwBody", visual->transform());
                engine::SpriteRenderer* thread = Child(body->transform(), "Thread", "challenge_thread",
                                                      ChallengeScrew::ORDER_REST - 1, Color::white(), {1, 1});
                engine::GameObject* head = engine::GameObject::Create("screwHead", visual->transform());
                // The face is a child of the head, so it can spin while the head's own transform
                // just slides.
                engine::SpriteRenderer* face = Child(head->transform(), "screwHeadRotate", "screw",
                                                    ChallengeScrew::ORDER_REST, Color::white(), {4, 4});
                auto* screw = go.AddComponent<ChallengeScrew>();
                // The screw's animations work through these references. Both renderers start white
                // and get their colour from SetupScrew.
                screw->screwTf = go.transform();
                screw->screwHead = head->transform();
                screw->screwHeadRotate = face->transform();
                screw->screwBody = body->transform();
                screw->screwRend = face;
                screw->bodyRend = thread;
                screw->speed = SCREW_SPEED;
            }};
}

engine::Prefab ChallengePieces::SampleHoleTemplate() {
    return {"ChallengeSampleHole", [](engine::GameObject& go) {
                Child(go.transform(), "Ring", "ring", 1, Color(1, 1, 1, 0.25f), {0.9f, 0.9f});
                go.AddComponent<ChallengeSampleHole>();
            }};
}
