#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

// Physics test: whether the one collider on the mask's layers found overlapping collider1 is collider2.
class TestOveLap : public engine::Component {
public:
    engine::Ref<engine::Collider2D> collider1;
    engine::Ref<engine::Collider2D> collider2;
    int layerMask = ~0;

    bool CheckOverlap() const;
};
