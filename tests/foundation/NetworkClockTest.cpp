/*
 * Tests how the game manager gets network time and turns it into a local game clock. A fetch tries
 * the Date header of a web server first, then a JSON time service, and reports exactly one of two
 * outcomes through callbacks. On success the manager holds a base time and the monotonic reading
 * that belongs to it, and later reads add the real time passed since. Most tests run the routine
 * through the fixture's Fetch against local servers, with fake device and monotonic clocks; the
 * last two set the base by hand or call the conversion directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameManagerFixture.h"
#include "engine/net/Reachability.h"
#include "support/TestHttpServer.h"

namespace {

using Reply = TestHttpServer::Reply;

// The network-time routine run on its own against the two endpoints, counting its two outcomes.
class NetworkClockTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        host = Place<GameObjectHost>("Host");
    }
    // An empty component on an active object to run the coroutine on, since the manager's own
    // object is kept inactive.
    struct GameObjectHost : engine::Component {};

    void UseEndpoints(const std::string& dateUrl, const std::string& jsonUrl) { UseHttpNetworkTime(dateUrl, jsonUrl); }
    // A game manager that has not started (its start would fetch the time by itself).
    GameManager* Manager() {
        // The manager is made on first use and then reused. A test that needs one with no
        // remembered time sets the pointer to null before the next fetch.
        if (!manager) {
            auto* go = engine::GameObject::Create("GameManager");
            go->SetActive(false);
            manager = go->AddComponent<GameManager>();
        }
        return manager;
    }
    void Fetch() {
        // Both counters restart for each fetch, so the expected values describe the latest fetch
        // and not a running total.
        finished = failed = 0;
        host->StartCoroutine(Manager()->GetTimeInternet(3, [this] { ++finished; }, [this] { ++failed; }));
        ASSERT_TRUE(FramesUntil([this] { return finished + failed > 0; }));
        // Two more frames give a wrongly repeated callback the chance to arrive, so a count of 1
        // means the outcome was reported once.
        Frames(2);
    }

    GameObjectHost* host = nullptr;
    int finished = 0;
    int failed = 0;
};

Reply DateReply(const std::string& date) {
    Reply reply;
    reply.headers = {{"Date", date}};
    reply.body = "<html></html>";
    return reply;
}

Reply JsonReply(const std::string& body, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = body;
    return reply;
}

TEST_F(NetworkClockTest, TheDateHeaderSetsTheGameClockInTheLocalZoneAndRealTimeAdvancesIt) {
    // The device is at UTC+7, so midnight GMT from the header has to become 07:00 local.
    clock->SetOffsetSeconds(7 * 3600);
    TestHttpServer web([](const auto&) { return DateReply("Mon, 01 Jan 2024 00:00:00 GMT"); });
    TestHttpServer world([](const auto&) { return JsonReply("{}"); });
    UseEndpoints(web.Url("/"), world.Url("/time"));
    Fetch();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    // The first source was enough, so the second one must not have been contacted.
    EXPECT_TRUE(world.Requests().empty());
    ASSERT_TRUE(manager->datetimeInternet);
    EXPECT_EQ(*manager->datetimeInternet, engine::DateTime::FromParts(2024, 1, 1, 7, 0, 0));

    // Whatever the device clock says, the game clock is the network time plus the real time since.
    clock->SetLocal(2030, 6, 1, 3, 0, 0);
    // The frames run after the reply have already moved the monotonic clock. Advancing by the
    // remainder puts it exactly 10 seconds past the base: with 0.03 s gone, it advances 9.97 s.
    const double since = monotonic->Seconds() - manager->realtimeGetInternet;
    monotonic->Advance(10 - since);
    EXPECT_EQ(manager->GetTimeLocal(), engine::DateTime::FromParts(2024, 1, 1, 7, 0, 10));
}

// The default source: the device clock's stand-in answers at once, and the game clock runs on from it
// by real time whatever the device clock does later.
TEST_F(NetworkClockTest, TheDeviceClockStandInSetsTheGameClockWithoutAnyServer) {
    // The setting holds JSON text, so the inner quotes are part of the value.
    engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING, "\"device\"");
    const engine::DateTime start = clock->Now();
    Fetch();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(manager->datetimeInternet);
    EXPECT_EQ(*manager->datetimeInternet, start);
    clock->SetLocal(2030, 6, 1, 3, 0, 0);
    const double since = monotonic->Seconds() - manager->realtimeGetInternet;
    monotonic->Advance(10 - since);
    EXPECT_EQ(manager->GetTimeLocal(), start.AddSeconds(10));

    // Offline, the stand-in fails both sources like a network: the device clock serves.
    engine::Reachability::SetOnline(false);
    // A new manager has no base time, so the success above cannot be reused and hide the offline
    // failure.
    manager = nullptr;
    Fetch();
    engine::Reachability::SetOnline(true);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(manager->datetimeInternet);
}

TEST_F(NetworkClockTest, TheWorldTimeServiceServesWhenTheWebServerFails) {
    struct Case {
        const char* name;
        Reply first;
    };
    Reply refused;
    refused.status = 503;
    // Each reply must be rejected as a time source. The last one is well formed, but 1 January
    // 2024 was a Monday, so its day name contradicts the date.
    const Case cases[] = {
        {"server error", refused},
        {"no date header", JsonReply("hello")},
        {"unreadable date", DateReply("yesterday at noon")},
        {"date before the epoch", DateReply("Thu, 01 Jan 2015 00:00:00 GMT")},
        {"date with an offset", DateReply("Mon, 01 Jan 2024 02:00:00 +0200")},
        {"day name not the date's", DateReply("Tue, 01 Jan 2024 00:00:00 GMT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer web([&c](const auto&) { return c.first; });
        TestHttpServer world([](const auto&) {
            // The unixtime member disagrees with datetime on purpose: the expected result can only
            // come from the datetime text, including its fraction of a second.
            return JsonReply(R"({"abbreviation":"UTC","datetime":"2024-03-05T10:20:30.250000+00:00","unixtime":1})");
        });
        UseEndpoints(web.Url("/"), world.Url("/api"));
        // The manager is shared by all the cases, so its base time is cleared and its reading
        // moved far into the past. Otherwise the time from the previous case would be reused
        // without any request.
        Manager()->realtimeGetInternet = -9999;
        manager->datetimeInternet.reset();
        Fetch();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(world.Requests().size(), 1u);
        ASSERT_TRUE(manager->datetimeInternet);
        // 10:20:30.250 UTC on the UTC+2 device.
        EXPECT_EQ(*manager->datetimeInternet, engine::DateTime::FromParts(2024, 3, 5, 12, 20, 30).AddMilliseconds(250));
    }
}

TEST_F(NetworkClockTest, BothSourcesFailingLeaveTheDeviceClockAndLogTheWarningOnce) {
    struct Case {
        const char* name;
        bool serve;
        Reply second;
    };
    // Every second source here must fail, whether by connection, status, format or range. The HTTP
    // 500 case carries a usable time in its body, so it fails on the status alone.
    const Case cases[] = {
        {"nothing listens", false, {}},
        {"no datetime member", true, JsonReply(R"({"time":"2024-03-05T10:20:30Z"})")},
        {"datetime without an offset", true, JsonReply(R"({"datetime":"2024-03-05T10:20:30"})")},
        {"datetime before the epoch", true, JsonReply(R"({"datetime":"2022-12-31T23:00:00+00:00"})")},
        {"not JSON", true, JsonReply("<html>")},
        {"HTTP error with a good body", true, JsonReply(R"({"datetime":"2024-03-05T10:20:30Z"})", 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server lives for one case. Where it is left empty, both URLs point at a local port
        // the test expects to be closed.
        std::optional<TestHttpServer> world;
        if (c.serve) world.emplace([&c](const auto&) { return c.second; });
        UseEndpoints("http://127.0.0.1:9/", world ? world->Url("/") : "http://127.0.0.1:9/");
        manager = nullptr;
        Fetch();
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_FALSE(manager->datetimeInternet);
    }
    LogCapture log;
    // Without a network time each read falls back to the device clock, but twenty reads may log
    // the warning only once.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(manager->GetTimeLocal(), clock->Now());
    EXPECT_EQ(log.Count("no network time"), 1);
}

TEST_F(NetworkClockTest, ATimeTakenLessThanThreeMinutesAgoIsReusedWithoutARequest) {
    TestHttpServer web([](const auto&) { return DateReply("Mon, 01 Jan 2024 00:00:00 GMT"); });
    UseEndpoints(web.Url("/"), "http://127.0.0.1:9/");
    Fetch();
    ASSERT_EQ(web.Requests().size(), 1u);
    // About 100 seconds is below the 180-second limit, so the next fetch reports success from the
    // stored time. The further 200 seconds bring the age to about 300, which forces a second
    // request.
    monotonic->Advance(100);
    const engine::DateTime before = manager->GetTimeLocal();
    Fetch();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(web.Requests().size(), 1u);
    EXPECT_GE(manager->GetTimeLocal(), before);
    monotonic->Advance(200);
    Fetch();
    EXPECT_EQ(web.Requests().size(), 2u);
}

// Reading the clock every frame for an hour must not drift: one base, no re-basing at each read.
TEST_F(NetworkClockTest, FrequentReadsFollowRealTimeExactly) {
    // The base is set by hand instead of fetched, so the test knows both halves of it exactly.
    Manager()->datetimeInternet = engine::DateTime::FromParts(2024, 1, 1, 7, 0, 0);
    manager->realtimeGetInternet = monotonic->Seconds() + 12345.678;  // far from 0: float would lose ms
    monotonic->Advance(12345.678);
    // 216,000 steps of 1/60 second add up to one hour, so 07:00:00 must end at 08:00:00. The 2 ms
    // tolerance covers the rounding of the many small additions, not an error made at each read.
    for (int i = 0; i < 3600 * 60; ++i) {
        monotonic->Advance(1.0 / 60.0);
        (void)manager->GetTimeLocal();
    }
    const engine::DateTime now = manager->GetTimeLocal();
    EXPECT_LE(std::abs(now.SecondsSince(engine::DateTime::FromParts(2024, 1, 1, 8, 0, 0))), 0.002);
}

// The text forms are the network time's (tests/platform, tests/engine/net); here what the game clock
// adds: the device's zone, and no time before the game's epoch (2023-03-01 local).
TEST(NetworkTimeOnTheGameClock, TheDevicesZoneFromTheEpochOn) {
    // This test has no fixture, so it installs a device clock at UTC+7 itself and removes it at
    // the end, as the clock is shared static state.
    engine::Clock::SetDevice(std::make_shared<engine::FakeClock>(0, 7 * 3600));
    auto utc = [](int y, int mo, int d, int h, int mi, int s) {
        return engine::DateTime::FromParts(y, mo, d, h, mi, s, engine::DateTime::Kind::Utc).ms;
    };
    struct Case {
        int64_t utcMs;
        std::optional<engine::DateTime> expected;
    };
    // The third case is the exact edge: 17:00 UTC on 28 February is midnight on 1 March at UTC+7
    // and is accepted, while one second earlier gives no time. The leap-day case crosses from 29
    // February into 1 March through the zone shift.
    const Case cases[] = {
        {utc(2024, 1, 1, 0, 0, 0), engine::DateTime::FromParts(2024, 1, 1, 7, 0, 0)},
        {utc(2028, 2, 29, 23, 59, 59), engine::DateTime::FromParts(2028, 3, 1, 6, 59, 59)},
        {utc(2023, 2, 28, 17, 0, 0), engine::DateTime::FromParts(2023, 3, 1)},
        {utc(2023, 2, 28, 16, 59, 59), std::nullopt},
        {0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utcMs);
        EXPECT_EQ(GameManager::LocalNetworkTime(c.utcMs), c.expected);
    }
    engine::Clock::SetDevice(nullptr);
}

}  // namespace
