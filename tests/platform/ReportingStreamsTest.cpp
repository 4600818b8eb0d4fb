/*
 * Checks the reporting services that write analytics and attribution records as JSON lines, the
 * recorder used in tests, and two services checks that answer through a callback. Records are
 * written through ReportingServices and read back from the data folder with ReadServiceRecords, so
 * writer and reader are tested together. The fixture restarts the shared sequence and sets the
 * clock, which is what lets the tests expect exact numbers and times.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "PlatformFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalAttribution.h"
#include "platform/LocalServicesCheck.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedServicesCheck.h"

using platform::ParamKind;
using platform::ServiceParam;
using platform::ServiceRecord;

namespace {

class ReportingStreamsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The sequence is shared by the process, so without this restart the numbers would depend
        // on which tests ran earlier.
        platform::ResetServiceSequence();
        clock->SetLocal(2026, 3, 4, 10, 20, 30);
    }
    void TearDown() override {
        // Puts the process-wide services back to local before the base fixture clears up, so
        // nothing chosen here carries over.
        platform::ReportingServices::UseLocal();
        PlatformTest::TearDown();
    }
};

TEST_F(ReportingStreamsTest, EachStreamAppendsOneLineARecordInTheDataFolder) {
    platform::ReportingServices::Analytics().LogEvent(
        "level_fail", {ServiceParam::Text("level", "3"), ServiceParam::Integer("duration", 42),
                       ServiceParam::Number("value", 0.05)});
    platform::ReportingServices::Analytics().SetUserProperty("user_lose", "2");
    platform::ReportingServices::Attribution().SendEvent("af_tutorial_completion",
                                                         {{"af_success", "True"}, {"af_tutorial_id", "t1"}});
    platform::ReportingServices::Attribution().LogAdRevenue({"platform_one", 0.012, "USD", "net", {{"placement", "x"}}});

    auto events = platform::ReadServiceRecords(dataDir + "/" + platform::LocalAnalytics::EVENTS_FILE);
    auto properties = platform::ReadServiceRecords(dataDir + "/" + platform::LocalAnalytics::PROPERTIES_FILE);
    auto attribution = platform::ReadServiceRecords(dataDir + "/" + platform::LocalAttribution::FILE);
    // ASSERT and not EXPECT, since the lines below index into these lists.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(properties.size(), 1u);
    ASSERT_EQ(attribution.size(), 2u);

    const ServiceRecord& fail = events[0];
    EXPECT_EQ(fail.sequence, 1u);
    EXPECT_EQ(fail.time, "2026-03-04T10:20:30");
    EXPECT_EQ(fail.sink, "analytics");
    EXPECT_EQ(fail.name, "level_fail");
    EXPECT_EQ(fail.parameters, (platform::ServiceParams{ServiceParam::Text("level", "3"),
                                                        ServiceParam::Integer("duration", 42),
                                                        ServiceParam::Number("value", 0.05)}));
    // One sequence runs through the streams although each has its own file: the event is 1, the
    // property 2 and the first attribution record 3. Records from different files can therefore be
    // put back in order.
    EXPECT_EQ(properties[0].sequence, 2u);
    EXPECT_EQ(properties[0].sink, "user_property");
    EXPECT_EQ(properties[0].name, "user_lose");
    EXPECT_EQ(properties[0].parameters, (platform::ServiceParams{ServiceParam::Text("value", "2")}));
    EXPECT_EQ(attribution[0].sequence, 3u);
    EXPECT_EQ(attribution[0].parameters, (platform::ServiceParams{ServiceParam::Text("af_success", "True"),
                                                                  ServiceParam::Text("af_tutorial_id", "t1")}));
    // Ad revenue goes to the same file as the other attribution events, under a fixed name. Its
    // extra entries, here placement, become ordinary parameters next to the revenue.
    EXPECT_EQ(attribution[1].name, "ad_revenue");
    // Find gives null for an unknown name, so this has to hold before the result is used below.
    ASSERT_NE(attribution[1].Find("revenue"), nullptr);
    EXPECT_EQ(attribution[1].Find("revenue")->kind, ParamKind::Number);
    EXPECT_DOUBLE_EQ(attribution[1].Find("revenue")->number, 0.012);
    EXPECT_EQ(attribution[1].Find("placement")->text, "x");

    // The line itself: kinds spelled out, parameters an ordered list.
    std::ifstream in(dataDir + "/" + platform::LocalAnalytics::EVENTS_FILE);
    std::string line;
    std::getline(in, line);
    // Looks for a part of the raw line, since reading it back would not reveal a change in the
    // written form. The list keeps the order in which the parameters were given.
    EXPECT_NE(line.find(R"("params":[{"name":"level","kind":"text","value":"3"},{"name":"duration","kind":"integer")"),
              std::string::npos)
        << line;
}

TEST_F(ReportingStreamsTest, ARepeatedParameterKeepsItsFirstPlaceAndLastValue) {
    platform::RecordingAnalytics recorder;
    // Five parameters go in and three come out. The second booster and level do not move to the
    // end, so the order stays booster, level, stage.
    recorder.LogEvent("booster_spend", {ServiceParam::Text("booster", "hint"), ServiceParam::Text("level", "4"),
                                        ServiceParam::Text("stage", "1"), ServiceParam::Text("booster", "hint"),
                                        ServiceParam::Text("level", "4")});
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].parameters,
              (platform::ServiceParams{ServiceParam::Text("booster", "hint"), ServiceParam::Text("level", "4"),
                                       ServiceParam::Text("stage", "1")}));
}

TEST_F(ReportingStreamsTest, UnreadableLinesAreSkippedWhenAStreamIsRead) {
    const std::string path = dataDir + "/mixed.jsonl";
    ServiceRecord good = platform::MakeServiceRecord("analytics", "spin", {ServiceParam::Text("level", "9")});
    {
        std::ofstream out(path);
        // Three lines: one that is not JSON, one good record, and one that is valid JSON but has a
        // text where the sequence number belongs. Only the middle one may come back.
        out << "not json\n" << good.ToJsonLine() << "\n{\"seq\":\"x\"}\n";
    }
    auto records = platform::ReadServiceRecords(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "spin");
    EXPECT_EQ(records[0].parameters, good.parameters);
}

TEST_F(ReportingStreamsTest, TheRecorderThrowsTheScriptedFailureOnce) {
    platform::RecordingAnalytics recorder;
    recorder.ScriptFailure("offline");
    // The call that throws records nothing, and the failure is used up by it, so the second call
    // works and "2" is the only value kept.
    EXPECT_THROW(recorder.SetUserProperty("user_day", "1"), std::runtime_error);
    recorder.SetUserProperty("user_day", "2");
    EXPECT_EQ(recorder.PropertyValues("user_day"), std::vector<std::string>{"2"});
}

// The stand-in answers on a worker thread once its delay of real time is over.
TEST_F(ReportingStreamsTest, TheServicesCheckAnswersTheStatusSettingAfterItsDelay) {
    struct Case {
        const char* status;
        const char* delay;
        int expected;
    };
    // The first case sets nothing and expects status 0 with no delay. The other two pair a status
    // with a delay in seconds.
    for (const Case& c : {Case{nullptr, nullptr, 0}, Case{"2", "1.5", 2}, Case{"0", "0.5", 0}}) {
        SCOPED_TRACE(c.status ? c.status : "default");
        engine::Settings::Clear();
        if (c.status) engine::Settings::Set(platform::LocalServicesCheck::STATUS_SETTING, c.status);
        if (c.delay) engine::Settings::Set(platform::LocalServicesCheck::DELAY_SETTING, c.delay);
        // The frame clock reads the monotonic time at each step: a step first, so the delay counts from now.
        engine::Application::Step(1.0f / 60);
        platform::LocalServicesCheck check;
        // Written by the worker and read here, hence atomic. The -1 means that no answer has come,
        // and no case expects that value.
        std::atomic<int> status{-1};
        std::atomic<bool> onWorker{false};
        const auto mainThread = std::this_thread::get_id();
        check.StartCheck([&](int s) {
            // Stored before the status, so once this thread sees a status, onWorker already holds
            // its final value.
            onWorker = std::this_thread::get_id() != mainThread;
            status = s;
        });
        const double delay = c.delay ? std::stod(c.delay) : 0;
        const double start = engine::Time::realtimeSinceStartup;
        // Stops 0.05 s before the answer is due, so the check inside does not race with it: a
        // delay of 1.5 is watched for 1.45 s. With no delay the bound is negative and the loop is
        // skipped.
        while (engine::Time::realtimeSinceStartup - start < delay - 0.05) {
            engine::Application::Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(status, -1);
        }
        // Allows at least another 20 * 5 = 100 ms for the answer, which covers the 0.05 s left
        // over, and stops as soon as it is there. If none comes, the status stays -1 and the check
        // below fails.
        for (int i = 0; i < 20 && status == -1; ++i) {
            engine::Application::Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(status, c.expected);
        EXPECT_TRUE(onWorker);
    }
}

TEST_F(ReportingStreamsTest, TheScriptedCheckAnswersFromAWorkerOrThrows) {
    platform::ScriptedServicesCheck check;
    // A plain int will do here, unlike in the test above, because the answer has been given by the
    // time Finish returns.
    int status = -1;
    check.StartCheck([&](int s) { status = s; });
    EXPECT_TRUE(check.HasPending());
    check.Finish(3);
    EXPECT_EQ(status, 3);
    // With a text set here, StartCheck throws instead of starting, which stands for a services
    // library that cannot be used.
    check.throwOnStart = "no services library";
    EXPECT_THROW(check.StartCheck([](int) {}), std::runtime_error);
}

}  // namespace
