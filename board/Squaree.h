#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

// Placeholder of a base-plate look experiment: the renderer it would change, and a change that does nothing.
class Squaree : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void ChangeSquareType() {}
};
