/*
 * Runs the backend's start-up against a scripted service check and compares what it leaves in the
 * database file, the player prefs and the save record. Both tests set the remote values, place the
 * managers and run one frame before they answer the check, because the start work hangs on that
 * answer. The save record is edited in between, so the start routine finds the case's values.
 * Tree() drains the database before its file is read. One test gives an available answer, the
 * other an unavailable one.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GameConst.h"
#include "foundation/PrefKeys.h"
#include "platform/RealtimeDatabase.h"

namespace {

class BackendStartTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Log::SetLevel(engine::LogLevel::Debug);
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        // The log settings are static and outlive the fixture, so they are put back for the tests
        // that follow.
        engine::Log::SetStderr(true);
        engine::Log::SetLevel(engine::LogLevel::Warning);
        ServicesTest::TearDown();
    }
    // The database tree as its file holds it, once every request has run.
    nlohmann::json Tree() {
        platform::RealtimeDatabase& db = platform::ReportingServices::Database();
        // A completion may ask for the next write (a pushed child is read, then written).
        for (int round = 0; round < 3; ++round) {
            // WaitIdle lets the queued requests finish and the frame then runs their completions,
            // which may queue more. Three rounds cover a chain of three requests.
            EXPECT_TRUE(db.WaitIdle(5));
            RunFrames(1);
        }
        const std::string text = ReadFile(db.Origin());
        // parse throws on empty text, so empty text is taken as an empty tree.
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
};

TEST_F(BackendStartTest, TheStartRoutineSendsTheUserAndEventWorkTheSaveRecordCallsFor) {
    struct Case {
        const char* name;
        std::string userID;
        bool tour;
        bool race;
        bool pushedLevel;  // a pushed child of the level board holds the level
        bool rootLevel;    // the player's entry of the board's root holds it
    };
    const Case cases[] = {{"default player", "Player", false, false, false, false},
                          {"empty id", "", false, false, true, false},
                          {"one letter", "P", true, false, true, true},
                          {"both events", "Player", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh install. Otherwise the first-open mark and the counter would
        // carry over, and totalUser could not be 1 in each case.
        TearDown();
        SetUp();
        UseRemote(Shipped());
        PlaceAll();
        Frames(1);
        Save().userID = c.userID;
        Save().level = 7;
        Save().isStartTour = c.tour;
        Save().isStartRace = c.race;
        Save().tourEndTime = Save().raceEndTime = GameConst::MinuteNow() + 60;
        // One record is there beforehand, so an event that is on grows its list from 1 to 2 and
        // one that is off leaves it at 1.
        Save().playerDataChanges = {PlayerRecord("TourPlayer_0", 3)};
        Save().playerRaceDataChanges = {PlayerRecord("RacePlayer_0", 3)};
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(3);
        const nlohmann::json tree = Tree();
        EXPECT_EQ(tree["androidTotalUserdDB1"]["totalUser"], 1);
        EXPECT_EQ(engine::PlayerPrefs::GetString(PrefKeys::FIRST_OPEN, ""), "done");
        const nlohmann::json board = tree.value("androiUserDatadDB", nlohmann::json::object());
        // The key of a pushed child is generated, so the entry is checked by count and value only.
        EXPECT_EQ(board.size(), c.pushedLevel ? 1u : 0u);
        if (c.pushedLevel && !board.empty()) EXPECT_EQ(board.begin().value(), 7);
        EXPECT_EQ(tree.contains("androiUserDatadDBRoot"), c.rootLevel);
        if (c.rootLevel) EXPECT_EQ(tree["androiUserDatadDBRoot"][c.userID]["level"], 7);
        EXPECT_EQ(Save().playerDataChanges.size(), c.tour ? 2u : 1u);
        EXPECT_EQ(Save().playerRaceDataChanges.size(), c.race ? 2u : 1u);
        if (c.tour) EXPECT_EQ(Save().playerDataChanges.back(), PlayerRecord(c.userID, 7));
        EXPECT_TRUE(check->debugLogLevel);
    }
}

TEST_F(BackendStartTest, UnavailableServicesStartNoFetchAndNoDatabaseWork) {
    UseRemote(Shipped());
    PlaceAll();
    Frames(1);
    LogCapture log;
    // Any status but AVAILABLE would do. Start-up must still settle, or code that waits for it
    // would never go on.
    check->Finish(7);
    RunFrames(5);
    EXPECT_EQ(log.Count("dependency check answered status 7"), 1);
    EXPECT_EQ(platform::RemoteConfig::DefaultInstance().PendingFetches(), 0);
    EXPECT_FALSE(backend->reference.IsValid());
    EXPECT_FALSE(backend->BackendReady());
    EXPECT_FALSE(backend->is_remote_config_success);
    EXPECT_TRUE(backend->is_remote_config_settled);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::FIRST_OPEN));
    EXPECT_EQ(Tree(), nlohmann::json::object());
}

}  // namespace
