#pragma once

#include "engine/core/Component.h"

// Placeholder of a compression experiment: no behaviour.
class TestCompression : public engine::Component {};
