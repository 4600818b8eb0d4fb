#pragma once

#include "engine/core/Object.h"

class Screw;
class Hole;

// One pin of a plate: the hole's screw object, the hole, the plate's hole position in the plate's
// local space (the hinge anchor) and whether the pin holds the plate now.
struct Screw_Hole {
    engine::Ref<Screw> screw;
    engine::Ref<Hole> hole;
    float anchorX = 0;
    float anchorY = 0;
    bool hasScrew = false;

    Screw_Hole() = default;
    Screw_Hole(Screw* screw_, Hole* hole_, float anchorX_, float anchorY_, bool hasScrew_);
};
