/*
 * Draws a hinted move on the board and watches it until either hole changes. Show builds the
 * drawing from sprite parts, and Update compares the two holes, hides the marker and plays the
 * praise if the move was made. The parts and both hole references belong together: Clear drops
 * them at once, which leaves Update with nothing to do.
 */
#include "screens/game/HintMarker.h"

#include <algorithm>
#include <cmath>

#include "board/Hole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/ShakeEffect.h"
#include "screens/common/VFX_txt.h"

namespace {

engine::GameObject* Part(engine::Transform* parent, const char* name, const char* sprite, engine::Vector3 at,
                         float scale, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    renderer->sortingOrder = HintMarker::ORDER;
    renderer->color = color;
    renderer->castShadow = false;
    return go;
}

}  // namespace

HintMarker* HintMarker::Ensure(engine::Ref<HintMarker>& marker) {
    if (!marker) marker = engine::GameObject::Create("HintMarker")->AddComponent<HintMarker>();
    return marker.get();
}

// Starts by clearing, so a second call replaces the first drawing. If a hole is null the marker is
// active but empty, and Showing returns false.
void HintMarker::Show(Hole* from, Hole* to) {
    Clear();
    gameObject()->SetActive(true);
    from_ = from;
    to_ = to;
    if (!from || !to) return;
    engine::Transform* t = transform();
    const engine::Vector3 a = from->transform()->position();
    const engine::Vector3 b = to->transform()->position();
    engine::GameObject* lift = Part(t, "Lift", "ring", a, 1.5f, engine::UIStyle::ACCENT);
    auto* pulse = lift->AddComponent<ShakeEffect>();
    pulse->shakeTf = lift->transform();
    pulse->shakeScale = 1.25f;
    pulse->OnEnable();  // added to an active object: start the pulse now
    parts_.emplace_back(lift);
    parts_.emplace_back(Part(t, "Take", "ring", b, 1.3f, engine::UIStyle::PRIMARY));

    const engine::Vector2 d(b.x - a.x, b.y - a.y);
    const float length = d.magnitude();
    // At 1.2 units or less there is no room for an arrow, and the two rings have to do.
    if (length <= 2 * CLEAR_END) return;
    const engine::Vector2 dir = d / length;
    const float angle = std::atan2(dir.y, dir.x) * engine::Mathf::Rad2Deg - 90;  // the sprite points up
    // The 0.5 holds the last dot back from the arrow head. At length 3 the room is 1.3, which
    // gives 2, and the inclusive loop draws dots at 0.6, 1.05 and 1.5 with the head at 2.4.
    const int dots = std::max(0, static_cast<int>((length - 2 * CLEAR_END - 0.5f) / DOT_GAP));
    for (int i = 0; i <= dots; ++i) {
        const float s = CLEAR_END + DOT_GAP * static_cast<float>(i);
        parts_.emplace_back(
            Part(t, "Dot", "circle", {a.x + dir.x * s, a.y + dir.y * s, 0}, 0.16f, engine::Color(1, 1, 1, 0.9f)));
    }
    const float s = length - CLEAR_END;
    engine::GameObject* head =
        Part(t, "Head", "arrow", {a.x + dir.x * s, a.y + dir.y * s, 0}, 0.6f, engine::Color(1, 1, 1, 1));
    head->transform()->SetLocalEulerAngles({0, 0, angle});
    parts_.emplace_back(head);
}

bool HintMarker::Showing() const { return gameObject()->activeSelf() && from_ && to_; }

void HintMarker::Hide() {
    Clear();
    gameObject()->SetActive(false);
}

void HintMarker::Clear() {
    for (auto& part : parts_)
        if (part) engine::Destroy(part.get());
    parts_.clear();
    from_.reset();
    to_.reset();
}

void HintMarker::Update() {
    if (!from_ || !to_) return;
    if (from_->hasScrew && !to_->hasScrew) return;
    // The board has moved on: followed, the hint earns a word of praise.
    const bool followed = !from_->hasScrew && to_->hasScrew;
    // The outcome is worked out before this call, because hiding resets both holes.
    Hide();
    if (followed && VFX_txt::ins) VFX_txt::ins->PlayVFX();
}
