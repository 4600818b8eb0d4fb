#pragma once

#include "engine/core/Component.h"

// Placeholder of the vector-art import experiment: no fields and no behaviour.
class SVGReader : public engine::Component {};
