#pragma once

#include "engine/core/Component.h"

// The HUD button that opens and closes the level jumper; it hides itself outside marketing builds.
class CheatButton : public engine::Component {
public:
    void Start() override;
    void Toggle();
};
