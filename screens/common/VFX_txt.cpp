/*
 * Plays the texts of a list in turn. PlayVFX starts the turn and the flight and books the hiding;
 * index runs on across plays and picks both the text and the side.
 */
#include "screens/common/VFX_txt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void VFX_txt::Awake() { ins = this; }

void VFX_txt::OnDestroy() {
    // A newer instance may have taken ins over; only the current holder clears it.
    if (ins.get() == this) ins.reset();
}

void VFX_txt::PlayVFX() {
    // Mended: an empty list has no text to play (the index would be taken modulo zero).
    if (list_text.empty()) {
        engine::Log::Warning("Praise text: no text to play");
        return;
    }
    if (obj_fxHighLight) obj_fxHighLight->SetActive(true);
    tween1.Kill();
    tween2.Kill();
    ran = index % static_cast<int>(list_text.size());
    ++index;
    engine::GameObject* text = list_text[static_cast<size_t>(ran)].get();
    if (!text) return;
    text->SetActive(true);
    engine::Transform* t = text->transform();
    if (obj_fxHighLight) t->SetPosition(obj_fxHighLight->transform()->position());
    // index is already one ahead: the first play sees 1, so it is odd and flies to the right; the
    // second sees 2 and flies left.
    const bool odd = index % 2 == 1;
    tween1 = engine::Tween::LocalRotateZ(t, odd ? -TURN : TURN, FLIGHT);
    tween2 = engine::Tween::LocalMove(t, {odd ? TRAVEL : -TRAVEL, TRAVEL, 0}, FLIGHT);
    engine::Ref<VFX_txt> self(this);
    // Copied for the delayed call, as ran may change before it fires.
    const int shown = ran;
    engine::Tween::DelayedCall(
        this, SHOWN,
        [self, shown] {
            if (!self) return;
            if (shown < static_cast<int>(self->list_text.size()) && self->list_text[static_cast<size_t>(shown)])
                self->list_text[static_cast<size_t>(shown)]->SetActive(false);
            if (self->obj_fxHighLight) self->obj_fxHighLight->SetActive(false);
        },
        false);
}
