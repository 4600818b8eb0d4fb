/*
 * Sets the small scale before the tween starts, so re-enabling replays the growth from the
 * beginning.
 */
#include "screens/common/PopupEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void PopupEffect::OnEnable() {
    if (!popupTf) return;
    popupTf->SetLocalScale({START_SCALE, START_SCALE, START_SCALE});
    engine::Tween::Scale(popupTf.get(), scaleTarget, DURATION).SetEase(engine::Ease::OutBack);
}
