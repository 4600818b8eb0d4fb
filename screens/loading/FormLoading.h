#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The loading scene's screen: fills its bar along an eased curve over a set time, then goes Home.
// It loads nothing itself; the managers start meanwhile on their own.
class FormLoading : public engine::Component {
public:
    float loadDuration = 2.5f;  // seconds the bar takes to fill
    engine::Ref<engine::Image> fillImage;
    engine::EaseFunction loadingCurve;  // empty: linear
    engine::Ref<engine::Text> percentText;  // may be absent

    // Builds the loading screen's canvas (title, logo, bar) in the scene being built.
    static FormLoading* Create();

    void Start() override;

private:
    void SetProgress(float amount);
};
