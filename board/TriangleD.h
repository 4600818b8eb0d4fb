#pragma once

#include "engine/core/Math.h"

// One triangle of an ice area's triangulation.
struct TriangleD {
    engine::Vector2 p1, p2, p3;
};
