/*
 * Gives a fixture its own folder and fake clocks, and clears them away in Release.
 */
#include "support/IsolatedTest.h"

#include <cstdlib>
#include <filesystem>

#include "support/StaticState.h"

void IsolatedTest::Isolate(const std::string& prefix, int utcOffsetSeconds) {
    std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Comes before the fakes are installed, since the reset sets both clock sources to null.
    ResetStaticState();
    monotonic = std::make_shared<engine::FakeMonotonic>();
    clock = std::make_shared<engine::FakeClock>(0, utcOffsetSeconds);
    engine::MonotonicSource::Set(monotonic);
    engine::Clock::SetDevice(clock);
}

void IsolatedTest::Release() {
    ResetStaticState();
    if (root.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
