#pragma once

#include "engine/core/Component.h"

// A colour button declared with the board; nothing uses it.
class ChallengeColorBtn : public engine::Component {};
