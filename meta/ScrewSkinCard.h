#pragma once

#include "engine/core/Component.h"

// One screw skin of the skin shop: 0 locked, 1 unlockable, 2 unlocked, 3 chosen.
class ScrewSkinCard : public engine::Component {
public:
    int screwID = 0;
    int status = 0;
};
