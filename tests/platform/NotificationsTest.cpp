/*
 * Checks two notification services: one that appends its calls as JSON lines to a file in the data
 * folder, and a scripted double that keeps them in memory. The first is verified by reading the
 * file back, with the fake clock fixing the written times. The double is called through the
 * registry, and its test also makes sure that no file appears.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "PlatformFixture.h"
#include "platform/LocalNotifications.h"
#include "platform/ScriptedNotifications.h"

namespace {

class NotificationsTest : public PlatformTest {
protected:
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> lines;
        // A file that does not exist gives an empty list. A line that is not valid JSON makes
        // parse throw, which fails the test.
        std::ifstream in(dataDir + "/notifications.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(NotificationsTest, ScheduleAndCancelAreWrittenAsJsonLines) {
    // The expected dates follow from this time: 90 seconds later is 07:01:30, and 24 hours later
    // is 07:00 on 2 January.
    clock->SetLocal(2024, 1, 1, 7, 0, 0);
    platform::LocalNotifications notifications;
    notifications.Initialize();
    int first = notifications.Schedule("Daily reward is available",
                                       "We miss you! Come to get your daily reward and enjoy the game!!!", 24 * 3600);
    // The line break must be written escaped, because Lines takes each physical line as one
    // record.
    int second = notifications.Schedule("Plankora Puzzle", "Line one\nwith \"quotes\" and caf\xc3\xa9", 90);
    notifications.CancelAll();
    EXPECT_NE(first, second);

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["action"], "schedule");
    EXPECT_EQ(lines[0]["id"], first);
    EXPECT_EQ(lines[0]["title"], "Daily reward is available");
    EXPECT_EQ(lines[0]["text"], "We miss you! Come to get your daily reward and enjoy the game!!!");
    EXPECT_EQ(lines[0]["delaySeconds"], 86400.0);
    EXPECT_EQ(lines[0]["scheduledAt"], "2024-01-01T07:00:00");
    EXPECT_EQ(lines[0]["dueAt"], "2024-01-02T07:00:00");
    EXPECT_EQ(lines[1]["id"], second);
    EXPECT_EQ(lines[1]["text"], "Line one\nwith \"quotes\" and caf\xc3\xa9");
    EXPECT_EQ(lines[1]["dueAt"], "2024-01-01T07:01:30");
    EXPECT_EQ(lines[2]["action"], "cancel_all");
}

TEST_F(NotificationsTest, FileGrowsAcrossRunsAndBadDelaysBecomeZero) {
    // This temporary is gone at the end of the statement. The next object plays a second run,
    // which must append and not truncate.
    platform::LocalNotifications().Schedule("A", "first run", 60);
    platform::LocalNotifications later;
    later.Schedule("B", "negative", -5);
    // NaN compares false with everything, so a plain check for values below zero would let it
    // through.
    later.Schedule("C", "not a number", std::nan(""));
    later.Schedule("D", "bad text \xff\xfe", 1);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["title"], "A");
    EXPECT_EQ(lines[1]["delaySeconds"], 0.0);
    EXPECT_EQ(lines[2]["delaySeconds"], 0.0);
    EXPECT_EQ(lines[3]["title"], "D") << "invalid UTF-8 is replaced, the line still written";
}

TEST_F(NotificationsTest, ScriptedDoubleRecordsAndCancels) {
    auto scripted = std::make_shared<platform::ScriptedNotifications>();
    platform::PlatformServices::SetNotifications(scripted);
    auto& service = platform::PlatformServices::Notifications();
    service.Initialize();
    service.Schedule("T", "one", 10);
    service.Schedule("T", "two", 20);
    // Read before CancelAll, which empties this list.
    ASSERT_EQ(scripted->scheduled.size(), 2u);
    EXPECT_EQ(scripted->scheduled[1].text, "two");
    EXPECT_EQ(scripted->scheduled[1].delaySeconds, 20);
    service.CancelAll();
    EXPECT_TRUE(scripted->scheduled.empty());
    EXPECT_EQ(scripted->cancelAllCalls, 1);
    EXPECT_EQ(scripted->initializations, 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/notifications.jsonl"));
}

}  // namespace
