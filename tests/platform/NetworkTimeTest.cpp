/*
 * Checks where the network time comes from and what each kind of answer turns into. A test picks a
 * source through the settings, asks the registry's service, and lets the answers travel over the
 * main thread's queue into a list that it then inspects. Answers never arrive inside the request,
 * so a test must drain the queue first, and over HTTP must also wait for the requests to finish.
 * Local test servers play the web, and the last test calls the world-time parser directly with no
 * fixture at all.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Dispatch.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "platform/HttpNetworkTime.h"
#include "platform/INetworkTime.h"
#include "platform/LocalNetworkTime.h"
#include "platform/PlatformServices.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"

namespace {

using platform::NetworkTimeReading;
using platform::NetworkTimeSource;
using Outcome = NetworkTimeReading::Outcome;

// Milliseconds since the Unix epoch. The world-time replies below write the same instant as 00:30
// on 6 March at +01:00, so a reader that ignored the offset would be one hour off.
constexpr int64_t TUE_5_MAR_2024_233000_UTC = 1709681400000LL;

// Asks the registry's network time and collects the answers as the main thread gets them.
class NetworkTimeTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Http::GlobalInit();
    }
    void TearDown() override {
        // The online flag is static and would carry over into the next test. Requests get time to
        // finish before the queue is cleared, because queued answers hold a pointer to this
        // fixture and must not run once it is gone.
        engine::Reachability::SetOnline(true);
        engine::Http::WaitIdle(10);
        engine::MainThreadDispatcher::Clear();
        PlatformTest::TearDown();
    }
    void Ask(NetworkTimeSource source, std::weak_ptr<void> owner = {}) {
        // A default weak_ptr counts as expired, so a call without an owner gets the fixture's own
        // token and its answer is delivered. An owner that is passed in must still be alive here,
        // or it would be replaced in the same way.
        if (owner.expired()) owner = alive;
        platform::PlatformServices::NetworkTime().Request(
            source, 5, owner, [this](const NetworkTimeReading& reading) { answers.push_back(reading); });
    }
    // Lets the requests finish and their answers reach the main thread.
    void Settle() {
        // The wait has to come before the drain: an answer is queued only after its request has
        // finished, and an earlier drain would miss it.
        ASSERT_TRUE(engine::Http::WaitIdle(10));
        engine::MainThreadDispatcher::Drain();
    }
    // Settings take JSON text, so the plain name is wrapped in quotes here. It is not escaped, so
    // it must not contain a quote or a backslash itself.
    static void Use(const std::string& source) {
        engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING, "\"" + source + "\"");
    }
    static void UseHttp(const std::string& dateUrl, const std::string& jsonUrl) {
        Use("http");
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + dateUrl + "\"");
        engine::Settings::Set(platform::HttpNetworkTime::JSON_URL_SETTING, "\"" + jsonUrl + "\"");
    }

    // The default owner token. Requests see it through a weak pointer, so it has to live as long
    // as the fixture that collects the answers.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::vector<NetworkTimeReading> answers;
};

// Without a setting, and with "device", both sources answer the device clock, on the next drain.
TEST_F(NetworkTimeTest, TheDeviceClockServesBothSourcesByDefault) {
    // The empty string means that Use is skipped. That pass has to run first, because a setting
    // made by Use stays in force for the passes after it.
    for (const char* setting : {"", "device"}) {
        SCOPED_TRACE(setting);
        if (*setting) Use(setting);
        answers.clear();
        clock->SetUtcMs(TUE_5_MAR_2024_233000_UTC);
        Ask(NetworkTimeSource::DateHeader);
        Ask(NetworkTimeSource::WorldTime);
        EXPECT_TRUE(answers.empty()) << "an answer never comes inside the request";
        engine::MainThreadDispatcher::Drain();
        ASSERT_EQ(answers.size(), 2u);
        for (const auto& reading : answers) {
            EXPECT_EQ(reading.outcome, Outcome::Time);
            EXPECT_EQ(reading.utcMs, TUE_5_MAR_2024_233000_UTC);
        }
    }
}

// The shipped settings choose the stand-in; the offline override of the tests asks HTTP at nothing.
TEST_F(NetworkTimeTest, TheShippedSettingsServeTheDeviceClockAndTheTestOverrideAsksNothing) {
    engine::Settings::Load(PLANKORA_TEST_ASSETS, "");
    // The cast tells which implementation the loaded settings chose, without asking it for a time.
    // A null result means that it is some other class.
    EXPECT_NE(dynamic_cast<platform::LocalNetworkTime*>(&platform::PlatformServices::NetworkTime()), nullptr);
    const auto offline = std::filesystem::path(PLANKORA_TEST_DATA).parent_path() / "support/offline-settings.json";
    // Needed only while the next Load runs. It is removed before the checks, so a failing check
    // cannot leave it behind for later tests.
    setenv("PLANKORA_SETTINGS", offline.c_str(), 1);
    engine::Settings::Load(PLANKORA_TEST_ASSETS, "");
    unsetenv("PLANKORA_SETTINGS");
    EXPECT_NE(dynamic_cast<platform::HttpNetworkTime*>(&platform::PlatformServices::NetworkTime()), nullptr);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: both addresses must point to the local machine.
    for (const char* key : {platform::HttpNetworkTime::DATE_URL_SETTING, platform::HttpNetworkTime::JSON_URL_SETTING})
        EXPECT_EQ(engine::Settings::GetString(key).rfind("http://127.0.0.1", 0), 0u) << key;
}

TEST_F(NetworkTimeTest, TheDeviceClockFailsLikeANetworkWhileOfflineAndDropsAnswersForAGoneOwner) {
    engine::Reachability::SetOnline(false);
    Ask(NetworkTimeSource::DateHeader);
    engine::MainThreadDispatcher::Drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, Outcome::NetworkError);
    EXPECT_FALSE(answers[0].problem.empty());

    engine::Reachability::SetOnline(true);
    auto owner = std::make_shared<int>(0);
    Ask(NetworkTimeSource::DateHeader, owner);
    // The owner goes away between the request and the drain. The answer is then dropped, and the
    // count stays at the one from the offline step.
    owner.reset();
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NetworkTimeTest, AnUnknownSourceSettingIsLoggedOnceAndTheDeviceClockServes) {
    // This server exists to catch stray requests. Its address is configured, so a fallback to HTTP
    // instead of the device clock would show up in its request list.
    TestHttpServer web([](const auto&) { return TestHttpServer::Reply{}; });
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"" + web.Url("/") + "\"");
    Use("ntp");
    LogCapture log;
    for (int i = 0; i < 3; ++i) Ask(NetworkTimeSource::DateHeader);
    Settle();
    EXPECT_EQ(log.Count("network_time_source 'ntp'"), 1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].outcome, Outcome::Time);
    EXPECT_TRUE(web.Requests().empty());
}

// Over HTTP: what each answer of the web server and of the world-time service gives.
TEST_F(NetworkTimeTest, HttpAnswersAreReadAsTimeNetworkErrorOrNoTime) {
    using Reply = TestHttpServer::Reply;
    auto date = [](const char* header, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.headers = {{"Date", header}};
        return reply;
    };
    auto json = [](const char* body, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    };
    struct Case {
        const char* name;
        NetworkTimeSource source;
        std::optional<Reply> reply;  // none: nothing listens
        Outcome outcome;
        // Compared only when the outcome is Time; the other rows leave it at 0.
        int64_t utcMs;
    };
    // The status is judged before the content: a 503 with a good Date header is a network error,
    // while a 302 still yields its date. NoTime is for a reply that did arrive with an acceptable
    // status but holds no readable time.
    const Case cases[] = {
        {"date header", NetworkTimeSource::DateHeader, date("Tue, 05 Mar 2024 23:30:00 GMT"), Outcome::Time,
         TUE_5_MAR_2024_233000_UTC},
        {"redirect with a date", NetworkTimeSource::DateHeader, date("Tue, 05 Mar 2024 23:30:00 GMT", 302),
         Outcome::Time, TUE_5_MAR_2024_233000_UTC},
        {"server error with a date", NetworkTimeSource::DateHeader, date("Tue, 05 Mar 2024 23:30:00 GMT", 503),
         Outcome::NetworkError, 0},
        {"nothing listens", NetworkTimeSource::DateHeader, std::nullopt, Outcome::NetworkError, 0},
        {"unreadable date", NetworkTimeSource::DateHeader, date("2024-03-05T23:30:00Z"), Outcome::NoTime, 0},
        {"no date header", NetworkTimeSource::DateHeader, json("hello"), Outcome::NoTime, 0},
        {"world time", NetworkTimeSource::WorldTime, json(R"({"datetime":"2024-03-06T00:30:00+01:00"})"), Outcome::Time,
         TUE_5_MAR_2024_233000_UTC},
        {"world time with an error status", NetworkTimeSource::WorldTime,
         json(R"({"datetime":"2024-03-06T00:30:00+01:00"})", 500), Outcome::NetworkError, 0},
        {"world time without datetime", NetworkTimeSource::WorldTime, json(R"({"time":1})"), Outcome::NoTime, 0},
        {"world time nobody serves", NetworkTimeSource::WorldTime, std::nullopt, Outcome::NetworkError, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, stopped at the end of the pass. The handler refers to c,
        // which outlives it. A case without a reply starts no server and uses a local port where
        // no one is expected to answer.
        std::optional<TestHttpServer> server;
        if (c.reply) server.emplace([&c](const auto&) { return *c.reply; });
        const std::string url = server ? server->Url("/") : "http://127.0.0.1:9/";
        // Both settings get the same address, so the requested source alone decides how the reply
        // is read.
        UseHttp(url, url);
        answers.clear();
        Ask(c.source);
        Settle();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].outcome, c.outcome) << answers[0].problem;
        if (c.outcome == Outcome::Time) {
            EXPECT_EQ(answers[0].utcMs, c.utcMs);
        } else {
            EXPECT_NE(answers[0].problem.find(url), std::string::npos) << "the log line names the source";
        }
        if (server) {
            // One request per case also means that an error status or an unreadable reply is not
            // tried again.
            EXPECT_EQ(server->Requests().size(), 1u);
        }
    }
}

TEST_F(NetworkTimeTest, AnHttpSourceWithoutAnAddressAnswersNoTimeWithoutARequest) {
    for (const char* url : {"", "ftp://127.0.0.1/", "time-server"}) {
        SCOPED_TRACE(url);
        UseHttp(url, url);
        answers.clear();
        Ask(NetworkTimeSource::DateHeader);
        Ask(NetworkTimeSource::WorldTime);
        // Checked before the drain: nothing was sent, and the answers already wait in the queue.
        // That is why this test can drain directly, without waiting for HTTP.
        EXPECT_EQ(engine::Http::PendingRequests(), 0);
        EXPECT_TRUE(answers.empty());
        engine::MainThreadDispatcher::Drain();
        ASSERT_EQ(answers.size(), 2u);
        for (const auto& reading : answers) EXPECT_EQ(reading.outcome, Outcome::NoTime);
    }
}

TEST(WorldTimeParsing, DatetimeMembersWithTheirOffset) {
    struct Case {
        const char* body;
        std::optional<int64_t> utcMs;
    };
    const int64_t jan1 = 1704067200000LL;  // 2024-01-01 00:00 UTC
    // The offset is taken away from the written time: 07:00 at +07:00 is midnight UTC, and 00:00
    // at -0130 is 01:30 UTC, so jan1 plus 90 minutes. The fraction .123456 counts as 123 ms. A
    // time without an offset is rejected, since its instant is unknown, and so are impossible
    // dates such as 29 February 2023.
    const Case cases[] = {
        {R"({"datetime":"2024-01-01T07:00:00.123456+07:00"})", jan1 + 123},
        {R"({"datetime":"2024-01-01T00:00:00Z"})", jan1},
        {R"({"datetime":"2024-01-01 00:00:00Z"})", jan1},
        {R"({"datetime":"2024-01-01T00:00:00-0130"})", jan1 + 90 * 60000LL},
        {R"({"datetime":"2024-01-01T02:00:00+02"})", jan1},
        {R"({"datetime":"2024-01-01T00:00:00"})", std::nullopt},
        {R"({"datetime":"2024-13-01T00:00:00Z"})", std::nullopt},
        {R"({"datetime":"2023-02-29T00:00:00Z"})", std::nullopt},
        {R"({"datetime":"2024-01-01T00:00:00+99:00"})", std::nullopt},
        {R"({"datetime":"2024-01-01T00:00:00."})", std::nullopt},
        {R"({"datetime":20240101})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(platform::HttpNetworkTime::ParseWorldTime(c.body), c.utcMs);
    }
}

}  // namespace
