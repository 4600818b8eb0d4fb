#pragma once

#include "engine/core/Component.h"

namespace engine {

// The burning look on the sprite renderer of the same object, while enabled: amount 0 is untouched,
// rising it chars the sprite with an ember glow at its edge, at 1 it has burnt away.
class BurningEffect : public Component {
public:
    float amount = 0;

    static int liveCount();
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
