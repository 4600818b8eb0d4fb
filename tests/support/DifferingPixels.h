#pragma once

#include "engine/render/OffscreenTarget.h"

// Pixels where two targets differ: a kept frame against the same frame drawn whole.
inline int DifferingPixels(const engine::OffscreenTarget& a, const engine::OffscreenTarget& b) {
    int differences = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differences += a.PixelAt(x, y) != b.PixelAt(x, y);
    return differences;
}
