#pragma once

#include "engine/core/Component.h"

class Hole;

// Marks a hole's touch area; taps find holes through it.
class CollideRange : public engine::Component {
public:
    engine::Ref<Hole> thisHole;
};
