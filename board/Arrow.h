#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

// The tutorial's bouncing arrow: it bobs down and back from where it was placed until disabled.
class Arrow : public engine::Component {
public:
    static constexpr float BOUNCE = 0.2f;  // table units (drawn BOARD_SCALE larger), 0.4 of the arrow's rise
    static constexpr float BOUNCE_TIME = 0.5f;

    engine::TweenHandle tweenMove;

    void Start() override;
    void OnDisable() override;

    std::unique_ptr<engine::Component> Clone() const override;
};
