/*
 * These tests cover the time, dispatch and random parts that the rest of the engine builds on.
 * Dates are built from calendar fields and read back, and the fake clock shows how local time and
 * elapsed time part when the offset changes. Posted work waits in a queue until Drain runs it on
 * the calling thread. The random tests rely on the generator being shared: a seed sets it, and the
 * draws that follow must come before anything else uses it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Random.h"

using engine::DateTime;

TEST(DateTimeTest, CivilFieldsRoundTrip) {
    struct Case {
        int y, m, d, h, mi, s, dow;
    };
    // Weekdays count from Sunday as 0, so 1 January 1970, a Thursday, is 4. The 1969 case lies
    // before the Unix epoch, where a count of time is negative and has to be rounded down to give
    // the right day and hour.
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 4}, {2023, 3, 1, 0, 0, 0, 3}, {2024, 2, 29, 23, 59, 59, 4},
        {2000, 12, 31, 12, 30, 5, 0}, {1969, 12, 31, 23, 0, 0, 3},
    };
    for (const Case& c : cases) {
        DateTime t = DateTime::FromParts(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dow) << t.ToIsoString();
    }
}

TEST(DateTimeTest, ArithmeticAndMonths) {
    DateTime t = DateTime::FromParts(2024, 1, 31, 10, 0, 0);
    // February has no 31st, so the day is held to the last of the month, the 29th in a leap year.
    // Two months back, it becomes 30 November.
    EXPECT_EQ(t.AddMonths(1).ToIsoString(), "2024-02-29T10:00:00");
    EXPECT_EQ(t.AddMonths(-2).ToIsoString(), "2023-11-30T10:00:00");
    EXPECT_EQ(t.AddDays(1).Date().ToIsoString(), "2024-02-01T00:00:00");
    DateTime origin = DateTime::FromParts(2023, 3, 1);
    // Ten whole days and twelve hours.
    EXPECT_DOUBLE_EQ(DateTime::FromParts(2023, 3, 11, 12).TotalDaysSince(origin), 10.5);
}

TEST(FakeClockTest, LocalTimeCarriesOffsetAndDaylightSavingChange) {
    engine::FakeClock clock;
    clock.SetOffsetSeconds(3600);
    // The offset is set first, because this wall time is read with it: 01:30 at one hour ahead is
    // 00:30 UTC.
    clock.SetLocal(2026, 3, 29, 1, 30);
    DateTime before = clock.Now();
    EXPECT_EQ(before.Hour(), 1);
    EXPECT_EQ(before.utcOffsetSeconds, 3600);
    // Clocks go forward at 01:00 UTC.
    clock.ScheduleOffsetChange(DateTime::FromParts(2026, 3, 29, 1, 0, 0, DateTime::Kind::Utc).ms, 7200);
    // One hour later it is 01:30 UTC, past the scheduled change, so the new offset of two hours
    // gives 03:30.
    clock.AdvanceSeconds(3600);
    DateTime after = clock.Now();
    EXPECT_EQ(after.Hour(), 3);
    EXPECT_EQ(after.utcOffsetSeconds, 7200);
    // Unix seconds measure the hour that really passed, while SecondsSince compares the wall times
    // 01:30 and 03:30. Code that measures durations must pick the right one.
    EXPECT_EQ(after.ToUnixSeconds() - before.ToUnixSeconds(), 3600);
    EXPECT_DOUBLE_EQ(after.SecondsSince(before), 7200);  // wall-clock difference
}

TEST(SystemClockTest, OffsetMatchesLocaltime) {
    engine::SystemClock clock;
    DateTime now = clock.Now();
    // Only whole seconds are compared. The milliseconds on the right are taken from the first
    // reading, so a small gap between the two calls inside one second does not count.
    EXPECT_EQ(now.ToUniversalTime().ms, clock.UtcNow().ms / 1000 * 1000 + now.ToUniversalTime().ms % 1000);
    EXPECT_GE(now.Year(), 2024);
}

TEST(DispatchTest, WorkPostedFromThreadsRunsOnDrainAndDeadOwnersAreSkipped) {
    std::atomic<int> ran{0};
    // A plain int is enough: the worker only posts the increments, and Drain runs them on this
    // thread.
    int mainThreadRuns = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) engine::MainThreadDispatcher::Post([&] { ++mainThreadRuns; });
    });
    // Joining first makes sure all 100 posts are in the queue before it is drained.
    worker.join();
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(mainThreadRuns, 100);

    auto owner = std::make_unique<engine::Liveness>();
    engine::MainThreadDispatcher::PostIfAlive(owner->Watch(), [&] { ++ran; });
    // The owner dies after the post and before the drain, so its work is dropped: ran ends at 10,
    // not 11.
    owner.reset();
    engine::Liveness kept;
    engine::MainThreadDispatcher::PostIfAlive(kept.Watch(), [&] { ran += 10; });
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, 10);
}

TEST(RandomTest, SeededSequenceRepeatsAndRangesHold) {
    engine::Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 5));
    engine::Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 5), first[static_cast<size_t>(i)]);
    // The upper end of a whole-number range is left out, so the draws are 0 to 4.
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 5);
    // An empty range gives its lower end.
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    // For floats the upper end may be drawn.
    float f = engine::Random::Range(1.0f, 2.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
}

// A run's seed comes from the device clock and the monotonic source when none is fixed.
TEST(RandomTest, ARunIsSeededFromTheClockUnlessTheSeedIsFixed) {
    auto wall = std::make_shared<engine::FakeClock>(1767225600000LL);
    auto monotonic = std::make_shared<engine::FakeMonotonic>();
    engine::Clock::SetDevice(wall);
    engine::MonotonicSource::Set(monotonic);
    // Sixteen draws out of a thousand values make it practically impossible for two different
    // seeds to give the same list by chance.
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 16; ++i) v.push_back(engine::Random::Range(0, 1000));
        return v;
    };
    // The call seeds the generator and also returns the seed, so the draws right after it belong
    // to that seed.
    const uint32_t seed = engine::Random::SeedForRun(std::nullopt);
    const auto first = draws();
    EXPECT_EQ(engine::Random::SeedForRun(std::nullopt), seed) << "the same readings";
    EXPECT_EQ(draws(), first);
    // A single millisecond is enough to change the seed.
    wall->AdvanceSeconds(0.001);
    EXPECT_NE(engine::Random::SeedForRun(std::nullopt), seed);
    EXPECT_NE(draws(), first);
    // The wall clock goes back to its first reading, so that only the monotonic source differs.
    wall->SetUtcMs(1767225600000LL);
    monotonic->Advance(0.25);
    EXPECT_NE(engine::Random::SeedForRun(std::nullopt), seed);
    EXPECT_NE(draws(), first);

    EXPECT_EQ(engine::Random::SeedForRun(seed), seed);
    EXPECT_EQ(draws(), first) << "a fixed seed repeats the run";
    // Both sources are set for the whole process, so the fakes must not stay in place for later
    // tests.
    engine::Clock::SetDevice(nullptr);
    engine::MonotonicSource::Set(nullptr);
}
