/*
 * Starts an endless linear yoyo scale tween on the assigned transform, if any.
 */
#include "screens/common/BtnEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void BtnEffect::Start() {
    if (!tf) return;
    engine::Tween::Scale(tf.get(), scale, DURATION).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}
