/*
 * Tests the remote configuration service from source to typed value. A source setting names a file
 * or URL, a fetch reads it on a worker, and the completion arrives during a frame on the test's
 * thread. Fetched values stay out of sight until Activate makes them current, and a failed fetch
 * leaves the current ones alone. The tests cover the built-in source, value conversion, scripted
 * delays and failures, limits on size and nesting, and HTTP sources served by a local server.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <thread>

#include "FoundationFixture.h"
#include "support/TestHttpServer.h"
#include "platform/RemoteConfig.h"

namespace {

using platform::RemoteConfig;
using platform::RemoteConfigFetchResult;
using platform::RemoteConfigValue;
using platform::RemoteConfigValueSource;

class RemoteConfigTest : public FoundationTest {
protected:
    RemoteConfig& Service() { return RemoteConfig::DefaultInstance(); }
    void UseSource(const std::string& source) {
        // Settings hold JSON text, so the source is dumped as a JSON string, which also escapes
        // any character in the path that needs it.
        engine::Settings::Set(RemoteConfig::SOURCE_SETTING, nlohmann::json(source).dump());
    }
    std::string FileWith(const std::string& text) {
        // The counter gives every file in a test a new name, so switching the source never
        // rewrites a file that was used before.
        const std::string path = root + "/remote-" + std::to_string(++files) + ".json";
        WriteFile(path, text);
        return path;
    }
    // Starts a fetch and runs frames until it completes; the result and the thread it arrived on.
    std::optional<RemoteConfigFetchResult> FetchAndWait(int maxFrames = 600) {
        std::optional<RemoteConfigFetchResult> result;
        Service().FetchAsync([&](const RemoteConfigFetchResult& r) {
            result = r;
            callbackThread = std::this_thread::get_id();
        });
        for (int i = 0; i < maxFrames && !result; ++i) {
            // Each round first gives the worker time to finish and then runs a frame, because the
            // completion is delivered by the frame and not by the worker.
            Service().WaitIdle(5);
            Frames(1);
        }
        return result;
    }
    std::thread::id callbackThread;
    int files = 0;
};

TEST_F(RemoteConfigTest, TheBuiltInFileIsTheDefaultSourceAndHoldsEveryKey) {
    auto result = FetchAndWait();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success) << result->error;
    // Equal thread ids show that the callback ran on the thread that steps the frames, so callers
    // may touch engine objects in it.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(Service().GetString("Allow_Rating"), "");  // not active before Activate
    ASSERT_TRUE(Service().Activate());
    // The first call used up the fetched values, so with no new fetch there is nothing left to
    // activate.
    EXPECT_FALSE(Service().Activate());
    for (const char* key :
         {"AOA_FirstOpen", "AOA_SessionStart", "AOA_SwitchApps", "Allow_Rating", "Real_Rating", "canDB", "canTournament",
          "timeDailyChallenge", "triggerPopCapping", "share_Capping", "DailyReward_OpenLevel", "DailyChallenge_OpenLevel",
          "winrateFakeData", "delayTimeNoti", "Inter_Capping", "Inter_Capping_AfterAds", "levelEndlessTreasure",
          "levelLogLeaderboard", "Allow_Ads_LoseTime", "bigLevel", "canThreshold", "levelRace", "levelTour",
          "SkipAds_RwShortCapping", "SkipAds_RwLongCapping", "SkipAds_TimeLongCapping", "Playtime_Stage2", "exchange",
          "hole_config_Data_AdsBtn", "start_booster_config_data", "level_config_data_editor",
          "battle_pass_config_data"})
        EXPECT_EQ(Service().GetValue(key).Source(), RemoteConfigValueSource::Remote) << key;
    EXPECT_TRUE(Service().GetBoolean("Allow_Ads_LoseTime"));
    EXPECT_EQ(Service().GetLong("triggerPopCapping"), 300);
    EXPECT_TRUE(nlohmann::json::parse(Service().GetString("exchange")).is_object());
}

TEST_F(RemoteConfigTest, AnAbsentKeyReadsFalseZeroAndEmpty) {
    UseSource(FileWith(R"({"present": 5})"));
    ASSERT_TRUE(FetchAndWait()->success);
    Service().Activate();
    const RemoteConfigValue missing = Service().GetValue("absent");
    EXPECT_EQ(missing.Source(), RemoteConfigValueSource::Missing);
    EXPECT_FALSE(missing.BooleanValue());
    EXPECT_EQ(missing.LongValue(), 0);
    EXPECT_EQ(missing.StringValue(), "");
    // The list holds only the fetched key: asking for the absent one above did not add it.
    EXPECT_EQ(Service().GetKeys(), std::vector<std::string>{"present"});
}

TEST_F(RemoteConfigTest, ValuesConvertFromTheirText) {
    UseSource(FileWith(R"({"t": true, "f": false, "one": "1", "yes": "Yes", "word": "abc", "n": 42, "neg": -7,
                          "point": 90.0, "big": 4294967297, "huge": 1e30, "text": "90", "obj": {"a": [1, 2]}})"));
    ASSERT_TRUE(FetchAndWait()->success);
    Service().Activate();
    struct Case {
        const char* key;
        bool boolean;
        int64_t number;
    };
    // Conversions go through the value's text. Only true, 1 and yes in this table read as true, so
    // the number 42 is false. 90.0 reads as 90, and 4294967297 is one more than 2^32, so it would
    // be cut short in 32 bits. 1e30 does not fit in 64 bits and reads as 0.
    for (const Case c : {Case{"t", true, 0}, Case{"f", false, 0}, Case{"one", true, 1}, Case{"yes", true, 0},
                         Case{"word", false, 0}, Case{"n", false, 42}, Case{"neg", false, -7}, Case{"point", false, 90},
                         Case{"big", false, 4294967297LL}, Case{"huge", false, 0}, Case{"text", false, 90}}) {
        EXPECT_EQ(Service().GetBoolean(c.key), c.boolean) << c.key;
        EXPECT_EQ(Service().GetLong(c.key), c.number) << c.key;
    }
    // Objects are returned as compact JSON, so the spaces in the source text are gone.
    EXPECT_EQ(Service().GetString("obj"), R"({"a":[1,2]})");
    EXPECT_EQ(Service().GetString("t"), "true");
}

TEST_F(RemoteConfigTest, AScriptedDelayHoldsTheCompletionBackInFrameTime) {
    UseSource(FileWith(R"({"k": 1})"));
    Service().ScriptDelay(2.0);
    std::optional<RemoteConfigFetchResult> result;
    Service().FetchAsync([&](const RemoteConfigFetchResult& r) { result = r; });
    // The worker is finished before any frame runs, so from here on only the scripted delay holds
    // the completion back.
    Service().WaitIdle(5);
    // At 60 frames a second the 2-second delay is 120 frames: 110 frames are still short of it,
    // and the next 15 reach 125.
    Frames(110);
    EXPECT_FALSE(result);
    EXPECT_EQ(Service().PendingFetches(), 1);
    Frames(15);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(Service().PendingFetches(), 0);
}

TEST_F(RemoteConfigTest, AScriptedFailureFailsTheFetchAndKeepsTheActiveValues) {
    UseSource(FileWith(R"({"k": 1})"));
    ASSERT_TRUE(FetchAndWait()->success);
    Service().Activate();
    // The new source holds a different value, so a failed fetch that still took it in would show
    // up as 2 instead of 1.
    UseSource(FileWith(R"({"k": 2})"));
    Service().ScriptFailure("service unavailable");
    auto result = FetchAndWait();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->success);
    EXPECT_EQ(result->error, "service unavailable");
    EXPECT_FALSE(Service().Activate());
    EXPECT_EQ(Service().GetLong("k"), 1);
}

TEST_F(RemoteConfigTest, BadSourcesFailTheFetch) {
    Service().maxBodyBytes = 64;
    // In order: broken JSON, valid JSON whose root is not an object, a missing file, a directory,
    // and a valid object of 112 bytes against the 64-byte cap set above.
    const std::string cases[] = {FileWith("{not json"), FileWith("[1, 2, 3]"), root + "/no-such-file.json", root,
                                 FileWith("{\"long\": \"" + std::string(100, 'x') + "\"}")};
    for (const auto& source : cases) {
        SCOPED_TRACE(source);
        UseSource(source);
        LogCapture log;
        auto result = FetchAndWait();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_FALSE(result->error.empty());
        EXPECT_EQ(log.Count("Remote Config: fetch failed"), 1);
    }
}

TestHttpServer::Handler Answer(int status, std::string body) {
    // Status and body are captured by value, so the handler stays usable after this function has
    // returned.
    return [status, body](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    };
}

TestHttpServer::Handler Silent() {
    return [](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.neverAnswer = true;
        return reply;
    };
}

// Builds arrays inside each other: a depth of 3 gives [[[]]].
std::string NestedValue(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One value nested 100k deep (200 KB, well under the size cap) would overflow the worker's stack while it
// is copied into text: it fails the fetch instead, from a file or a server, and the active values stay.
TEST_F(RemoteConfigTest, AValueNestedDeeperThanAnyRecordFailsTheFetchAndKeepsTheActiveValues) {
    UseSource(FileWith(R"({"levelRace": 7})"));
    ASSERT_TRUE(FetchAndWait()->success);
    Service().Activate();
    // The shallow member comes first and carries 9, so a fetch that kept part of the record before
    // failing would show 9 instead of the active 7.
    const std::string hostile = "{\"levelRace\": 9, \"battle_pass_config_data\": " + NestedValue(100000) + "}";
    TestHttpServer server(Answer(200, hostile));
    for (const std::string& source : {FileWith(hostile), server.Url("/config.json")}) {
        SCOPED_TRACE(source);
        UseSource(source);
        LogCapture log;
        auto result = FetchAndWait();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
        EXPECT_NE(result->error.find("nested deeper than 64 levels"), std::string::npos) << result->error;
        EXPECT_EQ(log.Count("Remote Config: fetch failed"), 1);
        EXPECT_FALSE(Service().Activate());
        EXPECT_EQ(Service().GetLong("levelRace"), 7);
    }
    // 63 arrays inside the outer object make exactly 64 levels, the deepest record that is still
    // accepted.
    UseSource(FileWith("{\"levelRace\": 9, \"record\": " + NestedValue(63) + "}"));
    ASSERT_TRUE(FetchAndWait()->success);  // as deep as a record may nest still reads
    Service().Activate();
    EXPECT_EQ(Service().GetString("record"), NestedValue(63));
}

TEST_F(RemoteConfigTest, AnHttpSourceIsFetchedThroughTheEngineClient) {
    TestHttpServer server(Answer(200, R"({"levelRace": 12, "canDB": false})"));
    UseSource(server.Url("/config.json"));
    auto result = FetchAndWait();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success) << result->error;
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    Service().Activate();
    EXPECT_EQ(Service().GetLong("levelRace"), 12);
    EXPECT_FALSE(Service().GetBoolean("canDB"));
    // A single request shows that the fetch neither repeats itself nor asks for the file once more
    // on activation.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(RemoteConfigTest, AnHttpErrorABodyOverTheCapOrASilentServerFailsTheFetch) {
    {
        // The body is a valid empty object, so the status code is the only reason for this fetch
        // to fail.
        TestHttpServer server(Answer(500, "{}"));
        UseSource(server.Url("/config.json"));
        EXPECT_FALSE(FetchAndWait()->success);
    }
    {
        TestHttpServer server(Answer(200, "{\"k\": \"" + std::string(5000, 'x') + "\"}"));
        UseSource(server.Url("/config.json"));
        // The body is 5009 bytes of valid JSON, so it fails on the cap of 1000 and not on its
        // content.
        Service().maxBodyBytes = 1000;
        EXPECT_FALSE(FetchAndWait()->success);
    }
    {
        TestHttpServer server(Silent());
        UseSource(server.Url("/config.json"));
        Service().timeoutSeconds = 0.5;
        // The frame limit is raised far above the default so that the loop does not run out before
        // the half-second timeout has ended the fetch.
        auto result = FetchAndWait(100000);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->success);
    }
}

}  // namespace
