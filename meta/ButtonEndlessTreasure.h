#pragma once

#include "engine/core/Component.h"

// Marks the endless-treasure button.
class ButtonEndlessTreasure : public engine::Component {};
