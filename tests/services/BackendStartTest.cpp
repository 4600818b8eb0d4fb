#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace {

// The least forms of the leaderboard and event work note their calls at debug level.
class BackendStartTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Log::SetLevel(engine::LogLevel::Debug);
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        engine::Log::SetLevel(engine::LogLevel::Warning);
        ServicesTest::TearDown();
    }
};

TEST_F(BackendStartTest, TheStartRoutineSendsTheUserAndEventWorkTheSaveRecordCallsFor) {
    struct Case {
        const char* name;
        std::string userID;
        bool tour;
        bool race;
        int userData;
        int rosterChanges;
    };
    const Case cases[] = {{"default player", "Player", false, false, 0, 0},
                          {"empty id", "", false, false, 1, 0},
                          {"one letter", "P", true, false, 1, 1},
                          {"both events", "Player", true, true, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseRemote(Shipped());
        PlaceAll();
        Frames(1);
        Save().userID = c.userID;
        Save().isStartTour = c.tour;
        Save().isStartRace = c.race;
        Save().playerDataChanges = {PlayerRecord{}};
        Save().playerRaceDataChanges = {PlayerRecord{}};
        LogCapture log;
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(3);
        EXPECT_EQ(log.Count("user data not sent"), c.userData);
        EXPECT_EQ(log.Count("event roster changes not sent"), c.rosterChanges);
        EXPECT_EQ(log.Count("first-open count not sent"), 1);
        EXPECT_TRUE(check->debugLogLevel);
    }
}

TEST_F(BackendStartTest, UnavailableServicesStartNoFetchAndNoDatabaseWork) {
    UseRemote(Shipped());
    PlaceAll();
    Frames(1);
    LogCapture log;
    check->Finish(7);
    RunFrames(5);
    EXPECT_EQ(log.Count("dependency check answered status 7"), 1);
    EXPECT_EQ(platform::RemoteConfig::DefaultInstance().PendingFetches(), 0);
    EXPECT_FALSE(backend->reference.IsValid());
    EXPECT_FALSE(backend->BackendReady());
    EXPECT_FALSE(backend->is_remote_config_success);
    EXPECT_TRUE(backend->is_remote_config_settled);
    EXPECT_EQ(log.Count("first-open count not sent"), 0);
}

}  // namespace
