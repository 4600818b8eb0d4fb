#pragma once

// The board's pieces come from the foundation's pools.
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
