#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"

// The part the whole-game fixtures share: a fresh folder under the test temp dir, fake clocks, and empty
// settings and player prefs. Each fixture starts and stops its engine its own way in between.
class IsolatedTest : public testing::Test {
protected:
    // Makes `root` (the prefix plus a unique suffix; a fatal failure when it cannot), installs fake
    // monotonic and device clocks (the device clock at that UTC offset), and clears settings and prefs.
    void Isolate(const std::string& prefix, int utcOffsetSeconds);
    // Clears settings and prefs, puts the system clocks back and deletes `root`.
    void Release();

    std::string root;
    std::shared_ptr<engine::FakeMonotonic> monotonic;
    std::shared_ptr<engine::FakeClock> clock;
};
