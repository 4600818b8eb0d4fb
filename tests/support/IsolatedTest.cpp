#include "support/IsolatedTest.h"

#include <cstdlib>
#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"

void IsolatedTest::Isolate(const std::string& prefix, int utcOffsetSeconds) {
    std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    monotonic = std::make_shared<engine::FakeMonotonic>();
    clock = std::make_shared<engine::FakeClock>(0, utcOffsetSeconds);
    engine::MonotonicSource::Set(monotonic);
    engine::Clock::SetDevice(clock);
    engine::Settings::Clear();
    engine::PlayerPrefs::Reset();
}

void IsolatedTest::Release() {
    engine::PlayerPrefs::Reset();
    engine::Settings::Clear();
    engine::Clock::SetDevice(nullptr);
    engine::MonotonicSource::Set(nullptr);
    if (root.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
