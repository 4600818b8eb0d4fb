/*
 * Works out a look's status and builds the shared layers of its card. The calls have an order:
 * Frame first, then the card's own picture, then LockAndTick, so that the veil and tick lie on
 * top.
 */
#include "meta/LookCardUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"

// An id outside the list counts as locked, even if it equals current. With {true, false, true} and
// current 2, ids 0 to 2 give 1, 0 and 2.
int LookCardUI::StatusOf(const std::vector<bool>& unlocked, int current, int id) {
    const bool open = id >= 0 && static_cast<size_t>(id) < unlocked.size() && unlocked[static_cast<size_t>(id)];
    if (!open) return 0;
    return current == id ? 2 : 1;
}

engine::Image* LookCardUI::Frame(engine::Transform* parent, const std::string& name, engine::Image*& chosen) {
    engine::Image* frame =
        engine::UIFactory::CreateImage(parent, name, {0, 0}, {180, 180}, engine::Color(1, 1, 1, 0.96f), 32);
    // At 188 against the frame's 180, the ring shows 4 units on each side.
    chosen =
        engine::UIFactory::CreateImage(frame->transform(), "Chosen", {0, 0}, {188, 188}, engine::UIStyle::PRIMARY, 34);
    chosen->raycastTarget = false;
    return frame;
}

void LookCardUI::LockAndTick(engine::Image* frame, engine::Ref<engine::GameObject>& lockGO,
                             engine::Ref<engine::GameObject>& tickGO) {
    engine::Image* veil = engine::UIFactory::CreateImage(frame->transform(), "Lock", {0, 0}, {166, 166},
                                                         engine::Color(0.1f, 0.1f, 0.2f, 0.5f), 26);
    veil->raycastTarget = false;
    GameUI::Icon(veil->transform(), "Icon", "lock", {0, 0}, 60, engine::UIStyle::TEXT_LIGHT);
    lockGO = veil->gameObject();
    // Parented to the frame, not the veil, so hiding the lock leaves the tick alone.
    tickGO = GameUI::Icon(frame->transform(), "Tick", "check", {55, -55}, 50, engine::UIStyle::TEXT_LIGHT)->gameObject();
}
