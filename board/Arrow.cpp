/*
 * Bobs the object between its placed height and a lower point in an endless tween, stopped on
 * disable.
 */
#include "board/Arrow.h"

#include "board/CamControl.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void Arrow::Start() {
    const float bottom = transform()->localPosition().y - BOUNCE * CamControl::BOARD_SCALE;
    tweenMove = engine::Tween::LocalMoveY(transform(), bottom, BOUNCE_TIME)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void Arrow::OnDisable() {
    if (!tweenMove.IsActive()) return;
    // Ends the endless repeat first, so that Complete has an end to reach.
    tweenMove.SetLoops(0);
    tweenMove.Complete();
    tweenMove.Kill();
}

// The tween handle is not copied; a clone makes its own in Start.
std::unique_ptr<engine::Component> Arrow::Clone() const { return std::make_unique<Arrow>(); }
