/*
 * Leads the player through one move by watching the game state, without being told of any input.
 * AttachTo builds a hidden arrow and ring, and copies of them are placed in the world as needed.
 * isPullUp holds the step: true while waiting for a screw to be lifted, false while waiting for it
 * to be placed or dropped. Update flips the step when GamePlay's currentScrew appears or
 * disappears, and switches the component off once isFirstChange is set.
 */
#include "board/Tutorial.h"

#include "board/Arrow.h"
#include "board/BoardData.h"
#include "board/CamControl.h"
#include "board/Flinker.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace {

constexpr int ORDER_GUIDE = 90;  // over every plate and screw

engine::GameObject* GuideTemplate(engine::Transform* parent, const char* name, const char* sprite, float size,
                                  engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalScale({size, size, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite));
    renderer->sortingOrder = ORDER_GUIDE;
    renderer->color = color;
    // The template itself stays hidden; MakeFrom switches on the copies.
    go->SetActive(false);
    return go;
}

}  // namespace

bool Tutorial::WantsMoveTutorial(const BoardData& board) {
    return board.tutorial && board.tutorial->kind == "move";
}

// It does not ask WantsMoveTutorial, so that choice belongs to the caller.
Tutorial* Tutorial::AttachTo(Level& level) {
    engine::Transform* root = level.transform();
    auto* tutorial = level.gameObject()->AddComponent<Tutorial>();
    tutorial->level = &level;
    const float unit = CamControl::BOARD_SCALE;
    engine::GameObject* arrow =
        GuideTemplate(root, "ArrowTutorial", "arrow", 0.55f * unit, engine::Color(1, 0.86f, 0.25f, 1));
    // The arrow sprite points up; the template turns it to point down at the piece.
    arrow->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 180));
    arrow->AddComponent<Arrow>();
    tutorial->arrowTutorial = arrow;
    tutorial->strokeHole =
        GuideTemplate(root, "StrokeHole", "ring", 0.5f * unit, engine::Color(0.45f, 1, 0.5f, 0.95f));
    return tutorial;
}

// Takes the first match in the level's order and skips empty entries; nullptr means no such hole
// or no level.
Hole* Tutorial::FindHoleHasScrew() const {
    if (!level) return nullptr;
    for (const auto& hole : level->holes)
        if (hole && hole->hasScrew) return hole.get();
    return nullptr;
}

Hole* Tutorial::FindHoleHasNotScrew() const {
    if (!level) return nullptr;
    for (const auto& hole : level->holes)
        if (hole && !hole->hasScrew) return hole.get();
    return nullptr;
}

void Tutorial::DestroyObject(engine::Ref<engine::GameObject>& object) {
    if (object) engine::Destroy(object.get());
    // The reference is emptied as well, so later tests see that nothing is shown.
    object.reset();
}

engine::GameObject* Tutorial::MakeFrom(const engine::Ref<engine::GameObject>& templ, engine::Vector3 position) {
    if (!templ) return nullptr;
    // The copy has no parent. It takes the template's world rotation, which keeps the arrow
    // pointing down, and must be activated because its template is inactive.
    engine::GameObject* copy = engine::Instantiate(*templ, nullptr);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(templ->transform()->rotation());
    copy->SetActive(true);
    return copy;
}

void Tutorial::tutPullUp(engine::Vector3 position) {
    DestroyObject(currentArrow);
    currentArrow = MakeFrom(arrowTutorial, position + engine::Vector3(0, ARROW_RISE * CamControl::BOARD_SCALE, 0));
    // No target hole is marked while a screw still has to be lifted.
    DestroyObject(currenStroke);
}

void Tutorial::tutPullDown(engine::Vector3 position) {
    DestroyObject(currentArrow);
    currentArrow = MakeFrom(arrowTutorial, position + engine::Vector3(0, ARROW_RISE * CamControl::BOARD_SCALE, 0));
    // The ring shown before is not destroyed here (only a pull-up or the end clears it).
    currenStroke = MakeFrom(strokeHole, position);
    // The ring is set upright, whatever rotation its template had.
    if (currenStroke) currenStroke->transform()->SetRotation(engine::Quaternion::identity());
}

void Tutorial::PointAtScrew() {
    Hole* hole = FindHoleHasScrew();
    // Without a screw to point at, the guides shown before stay as they are.
    if (!hole) return;
    tutPullUp(hole->transform()->position());
    if (Screw* screw = hole->screw.get()) {
        // The flag is set first, so it already stands when the flashing begins.
        if (screw->flinker) screw->flinker->isTut = true;
        screw->FlashingScrew();
    }
}

void Tutorial::Start() {
    isPullUp = true;
    PointAtScrew();
}

void Tutorial::Update() {
    GamePlay* play = GamePlay::Peek();
    if (!play) return;
    // Tested before the steps, so the first completed move ends the tutorial in either of them.
    // The arrow is only hidden, the ring is destroyed, and disabling the component stops further
    // updates.
    if (play->isFirstChange) {
        if (currentArrow) currentArrow->SetActive(false);
        DestroyObject(currenStroke);
        SetEnabled(false);
        return;
    }
    if (isPullUp) {
        if (!play->currentScrew) return;
        // Flipped at once, so the flash is stopped and the target chosen once per lift, not on
        // every frame the screw is held. If no hole is free, the old arrow stays.
        isPullUp = false;
        play->currentScrew->StopFlashingScrew();
        if (Hole* hole = FindHoleHasNotScrew()) tutPullDown(hole->transform()->position());
        return;
    }
    // The screw was put back without a completed move, so the lesson returns to its first step.
    if (!play->currentScrew) {
        isPullUp = true;
        PointAtScrew();
    }
}

// Only the step is copied. The clone starts without level or guides, and its hole searches find
// nothing until level is set.
std::unique_ptr<engine::Component> Tutorial::Clone() const {
    auto copy = std::make_unique<Tutorial>();
    copy->isPullUp = isPullUp;
    return copy;
}
