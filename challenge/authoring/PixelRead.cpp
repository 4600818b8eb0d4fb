/*
 * Sums the stored pixel values in 64 bits, so large pictures do not wrap at 32, and logs the
 * total.
 */
#include "challenge/authoring/PixelRead.h"

#include <numeric>

#include "engine/core/Log.h"

void PixelRead::Start() {
    const uint64_t sum = std::accumulate(img.pixels.begin(), img.pixels.end(), uint64_t{0});
    engine::Log::Info("PixelRead: " + std::to_string(img.pixels.size()) + " pixels read (checksum " +
                      std::to_string(sum) + ")");
}
