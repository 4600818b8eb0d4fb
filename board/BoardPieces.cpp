/*
 * Builds the inactive template objects for screws, ice screws, locks and extra-hole badges
 * entirely in code. Each Make method starts from a Holder root that carries the layer, stacks
 * child sprites on it by sorting order, then adds the behaviour component and its pool type.
 * RegisterSprites has to run before the ice screw template is made, because that template looks up
 * "ice_crack_2" by name. The crack pictures are drawn from distance functions, so no image file
 * backs them.
 */
#include "board/BoardPieces.h"

#include <cmath>

#include "board/AdsHole.h"
#include "board/BoardLayers.h"
#include "board/Flinker.h"
#include "board/IceScrew.h"
#include "board/Lock.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/FrozenEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The scale is uniform in x and y; a caller that needs a stretched sprite sets the local scale
// again on the returned renderer's transform.
engine::SpriteRenderer* Child(GameObject& parent, const char* name, const char* sprite, int order, Color color,
                              float scale = 1, Vector2 offset = {}) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(offset);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    renderer->sortingOrder = order;
    renderer->color = color;
    return renderer;
}

// Distance from p to the segment ab.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    // Clamping t keeps the nearest point on the segment rather than on its endless line. For a =
    // (0, 0), b = (0.32, 0.28) and p = (0.64, 0.56), t is 2, clamps to 1, and the distance is
    // measured from b, about 0.425. The 1e-6 floor avoids a division by zero when a and b
    // coincide.
    float t = engine::Mathf::Clamp01(Vector2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
    return (p - (a + ab * t)).magnitude();
}

// A frosted disc; more cracks the fewer remain to break.
std::shared_ptr<engine::Sprite> BakeCrack(int index) {
    // Order matters: the first three segments are spokes from the centre, and the last three each
    // continue from the outer end of one of them. Taking only a prefix therefore never leaves a
    // branch floating.
    static const Vector2 lines[][2] = {{{0, 0}, {0.32f, 0.28f}},   {{0, 0}, {-0.36f, 0.12f}}, {{0, 0}, {-0.1f, -0.4f}},
                                       {{0.32f, 0.28f}, {0.42f, 0.05f}}, {{-0.36f, 0.12f}, {-0.3f, 0.35f}},
                                       {{-0.1f, -0.4f}, {0.25f, -0.3f}}};
    // Index 2 gives plain frost, 1 gives the three spokes and 0 gives all six segments. The
    // largest count must not exceed the length of the table.
    int count = index >= 2 ? 0 : (index == 1 ? 3 : 6);
    engine::SpriteBaker::Options options;
    options.pixelsPerUnit = {96, 48};
    options.pad = 0.05f;
    options.keepColorAlpha = true;
    // The first function is negative inside a circle of radius 0.5 and positive outside it. The
    // colour function captures count by value, so it doesn't depend on this call's locals.
    return engine::SpriteBaker::Bake(
        "ice_crack_" + std::to_string(index), [](Vector2 p) { return p.magnitude() - 0.5f; },
        [count](Vector2 p, float d) {
            float frost = 0.18f + 0.2f * engine::SpriteBaker::Noise(p.x * 9, p.y * 9, 7);
            Color c(0.82f, 0.94f, 1, frost);
            // Later writes win: the bright rim covers the frost, and the cracks, 0.05 wide, cover
            // both.
            if (d > -0.05f) c = Color(0.92f, 0.98f, 1, 0.75f);
            for (int i = 0; i < count; ++i)
                if (SegmentDistance(p, lines[i][0], lines[i][1]) < 0.025f) c = Color(1, 1, 1, 0.95f);
            return c;
        },
        options);
}

// Only the root gets the layer here; sprites added later through Child aren't given it.
GameObject* Holder(engine::Transform* holder, const char* name, const char* layer) {
    GameObject* go = GameObject::Create(name, holder);
    go->layer = BoardLayers::Layer(layer);
    return go;
}

}  // namespace

void BoardPieces::RegisterSprites() {
    for (int i = 0; i < 3; ++i) {
        std::string name = "ice_crack_" + std::to_string(i);
        // The check lets this be called again without baking the pictures twice.
        if (!engine::Sprites::Has(name)) engine::Sprites::Register(name, BakeCrack(i));
    }
}

GameObject* BoardPieces::MakeScrewTemplate(engine::Transform* holder, bool ice) {
    GameObject* go = Holder(holder, ice ? "IceScrew" : "Screw", BoardLayers::SCREW);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.5f);
    collider->SetIsTrigger(true);
    // The pins are a narrow upright bar, 0.3 by 0.78, which Child's single scale can't express, so
    // the scale is replaced afterwards.
    Child(*go, "imageScrewPins", "rounded_rect", Screw::ORDER_REST - 1, Color(0.62f, 0.64f, 0.68f, 1), 1)
        ->transform()->SetLocalScale({0.3f, 0.78f, 1});
    Child(*go, "imageScrew", "screw", Screw::ORDER_REST, Color::white(), SCREW_SCALE);
    // Glow and ring share one parent, so a single switch shows or hides both. The strokes below
    // are switched off one by one while their holder stays active.
    GameObject* selection = GameObject::Create("selection", go->transform());
    Child(*selection, "glow", "soft_circle", Screw::ORDER_REST - 3, Color(1, 0.9f, 0.35f, 1), 1.5f);
    Child(*selection, "ring", "ring", Screw::ORDER_LIFTED + 1, Color(1, 0.84f, 0.3f, 1), 1.08f);
    selection->SetActive(false);
    GameObject* strokes = GameObject::Create("strokeHolder", go->transform());
    auto* stroke1 = Child(*strokes, "stroke1", "ring", Screw::ORDER_LIFTED + 1, Color(1, 0.9f, 0.4f, 0), 1.12f);
    auto* stroke2 = Child(*strokes, "stroke2", "soft_circle", Screw::ORDER_REST - 2, Color(1, 0.9f, 0.4f, 0), 1.7f);
    stroke1->gameObject()->SetActive(false);
    stroke2->gameObject()->SetActive(false);
    auto* flinker = go->AddComponent<Flinker>();
    flinker->SetEnabled(false);
    if (ice) {
        // The ice sprites sort above the selection ring at ORDER_LIFTED + 1, with the crack
        // picture on top of the frozen copy of the screw.
        auto* frozen = Child(*go, "imgIconIce", "screw", Screw::ORDER_LIFTED + 2, Color(0.75f, 0.92f, 1, 1), SCREW_SCALE);
        auto* look = frozen->gameObject()->AddComponent<engine::FrozenEffect>();
        look->overlay = 0.15f;
        look->frost = 0.3f;
        Child(*go, "imgIconIce2", "ice_crack_2", Screw::ORDER_LIFTED + 3, Color::white(), 1.08f);
        GameObject* fx = GameObject::Create("fxBreakICe", go->transform());
        auto* burst = fx->AddComponent<engine::ParticleSystem>();
        burst->playOnAwake = true;
        burst->bursts = {engine::ParticleBurst{0, 14}};
        burst->startColor = Color(0.85f, 0.95f, 1, 1);
        burst->startColor2 = Color(0.6f, 0.85f, 1, 1);
        burst->startSpeed = Vector2(2, 4);
        burst->gravityModifier = 0.6f;
        burst->sortingOrder = 40;
        // Kept inactive so that playOnAwake doesn't set off the burst in the template.
        fx->SetActive(false);
        auto* screw = go->AddComponent<IceScrew>();
        screw->poolType = PoolType::IceScrew;
    } else {
        go->AddComponent<Screw>()->poolType = PoolType::Screw;
    }
    go->SetActive(false);
    return go;
}

GameObject* BoardPieces::MakeLockTemplate(engine::Transform* holder) {
    GameObject* go = Holder(holder, "Lock", BoardLayers::LOCK);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.6f);
    collider->SetIsTrigger(true);
    // The plate at 28 sits under the icon at 29; swapping the orders would hide the icon behind
    // the larger disc.
    Child(*go, "plate", "circle", 28, Color(0.16f, 0.18f, 0.24f, 0.92f), 1.15f);
    Child(*go, "icon", "icon/lock", 29, Color(1, 0.8f, 0.3f, 1), 0.8f);
    go->AddComponent<Lock>()->poolType = PoolType::Lock;
    go->SetActive(false);
    return go;
}

// Unlike the screw and lock templates, this one gets no collider.
GameObject* BoardPieces::MakeAdsHoleTemplate(engine::Transform* holder) {
    GameObject* go = Holder(holder, "AdsHole", BoardLayers::HOLE);
    Child(*go, "badge", "circle", 29, Color(0.3f, 0.72f, 0.36f, 1), 0.62f);
    const struct {
        const char* name;
        const char* icon;
    } icons[] = {{"adsGO", "icon/video"}, {"addGO", "icon/plus"}, {"ticketGO", "icon/ticket"}, {"shareGO", "icon/share"}};
    // The four icons share one position and order above the badge and all start hidden, so two
    // switched on together would overlap.
    for (const auto& entry : icons) {
        auto* icon = Child(*go, entry.name, entry.icon, 30, Color::white(), 0.42f);
        icon->gameObject()->SetActive(false);
    }
    go->AddComponent<AdsHole>()->poolType = PoolType::AdsHole;
    go->SetActive(false);
    return go;
}
