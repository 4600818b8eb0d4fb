/*
 * Stores the parts of a pin as given, checking none of them.
 */
#include "board/Screw_Hole.h"

#include "board/Hole.h"
#include "board/Screw.h"

Screw_Hole::Screw_Hole(Screw* screw_, Hole* hole_, float anchorX_, float anchorY_, bool hasScrew_)
    : screw(screw_), hole(hole_), anchorX(anchorX_), anchorY(anchorY_), hasScrew(hasScrew_) {}
