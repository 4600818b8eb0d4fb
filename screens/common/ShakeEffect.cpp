/*
 * Restarts an endless pulse. The old tween is killed before the scale is reset, or it would go on
 * writing to it.
 */
#include "screens/common/ShakeEffect.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void ShakeEffect::OnEnable() {
    if (!shakeTf) return;
    if (!isInit) {
        startScale = shakeTf->localScale();
        isInit = true;
    }
    engine::Tween::Kill(shakeTf.get());
    shakeTf->SetLocalScale(startScale);
    engine::Tween::Scale(shakeTf.get(), shakeScale, DURATION).SetLoops(-1, engine::LoopType::Yoyo);
}
