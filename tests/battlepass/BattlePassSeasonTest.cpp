/*
 * Runs BattlePassManager against a settable clock, a stored save text and a remote season, and
 * checks the state that results. The clock is turned into a season number and a running or break
 * day, and crossing into a later season either holds the old state for its claim or resets it.
 * State() is the live state that tests may edit in place, while Stored() shows what has been
 * saved. Where a test needs special remote values or stored text, it sets them before the manager
 * is booted, because they are read while it starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "battlepass/BattlePassFixture.h"
#include "support/TestHttpServer.h"

namespace {

// Seconds in a day, as a double so that fractions such as 17.99 days can be multiplied out.
constexpr double DAY = 86400;

// A season of 7 running and 2 break days from 1 Dec 2026, three tiers of 10 points.
class BattlePassSeasonTest : public BattlePassTest {
protected:
    // The base set-up comes first because the clock and the remote values belong to it. Tests that
    // need another season replace this one before they call Boot.
    void SetUp() override {
        BattlePassTest::SetUp();
        RemoteValues({{"battle_pass_prize_data", Season("12/01/2026 00:00:00", 7, 2, {10, 10, 10})}});
        clock->SetLocal(2026, 12, 1, 12, 0, 0);
    }
    // The device clock at `days` after the season's start date.
    void At(double days) {
        // Going back to the start date first makes `days` absolute, so calls do not add up and a
        // later call may move time backwards. A negative value works too: -0.5 gives noon on 30
        // November. The game clock is synced last so that the manager sees the new time.
        clock->SetLocal(2026, 12, 1, 0, 0, 0);
        clock->AdvanceSeconds(days * DAY);
        SyncGameClock();
    }
};

TEST_F(BattlePassSeasonTest, TheClockTurnsTheDateIntoASeasonAndItsRunningOrBreakDays) {
    Boot();
    struct Case {
        const char* name;
        double days;
        int season, status;
        double secondsToNext;
    };
    // With 7 + 2 days a cycle lasts 9, the season is the whole part of days / 9, and the remainder
    // decides the status: below 7 is running (0), from 7 on is a break (1). Day 45.25 gives season
    // 5 with 0.25 days gone, so 8.75 are left. Before the start date the season stays 0 and the
    // wait simply grows, to 9.5 days at -0.5.
    const Case cases[] = {
        {"half a day before the start", -0.5, 0, 0, 9.5 * DAY},
        {"first day", 0.5, 0, 0, 8.5 * DAY},
        {"day 7 is a break day", 7.5, 0, 1, 1.5 * DAY},
        {"day 9 starts season 1", 9.0, 1, 0, 9 * DAY},
        {"last break day of season 1", 17.99, 1, 1, 0.01 * DAY},
        {"several cycles while closed", 45.25, 5, 0, 8.75 * DAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.days);
        pass->CheckBattlePassSeason();
        EXPECT_EQ(State().season, c.season);
        EXPECT_EQ(State().status, c.status);
        // The time left runs to the start of the next season, not to the break: on day 0.5 it is
        // 8.5 days, not 6.5. The tolerance is one second.
        EXPECT_NEAR(pass->GetTimeRemain(), c.secondsToNext, 1);
        EXPECT_EQ(Stored().season, c.season) << "the check saves";
    }
}

TEST_F(BattlePassSeasonTest, ASeasonWithRewardsLeftEndsInTheClaimStateElseTheStateIsReset) {
    Boot();
    struct Case {
        const char* name;
        int numbPoint, seasonPoint, passID, buyVipPass, claimBonusBank;
        std::vector<int> freeClaimed, vipClaimed;
        bool claimShown;
        int status;  // 2 kept for the claim, else the reset season's
    };
    // Tiers cost 10 points, so 24 season points mean passID 2 (tiers reached) and 4 points over.
    // The claimed lists hold tier ids from 0, so {0, 1} covers both reached tiers. Unclaimed tiers
    // or an unpaid bank of a pass owner lead to status 2, unless the claim has been shown already,
    // which lets the reset go ahead despite open rewards.
    const Case cases[] = {
        {"tiers unclaimed", 4, 24, 2, 0, 0, {}, {}, false, 2},
        {"ended exactly on a tier boundary", 0, 20, 2, 0, 0, {}, {}, false, 2},
        {"nothing reached", 5, 5, 0, 0, 0, {}, {}, false, 0},
        {"every reward claimed", 3, 23, 2, 1, 1, {0, 1}, {0, 1}, false, 0},
        {"a master owner's bank unpaid", 3, 23, 2, 1, 0, {0, 1}, {0, 1}, false, 2},
        {"the claim was settled already", 4, 24, 2, 0, 0, {}, {}, true, 0},
    };
    int season = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is live and carries over from the case before, so every field that a case
        // depends on is written again. The season is left alone, since the previous round ended in
        // the season that this one closes.
        BattlePassSaveModel& s = State();
        s.numbPoint = c.numbPoint;
        s.seasonPoint = c.seasonPoint;
        s.totalPoint = 100;
        s.passID = c.passID;
        s.buyVipPass = c.buyVipPass;
        s.claimBonusBank = c.claimBonusBank;
        s.freeBonusClaimed = c.freeClaimed;
        s.vipBonusClaimed = c.vipClaimed;
        BattlePassManager::SetClaimShown(c.claimShown);
        ++season;
        // One day into the next season: round 1 checks on day 10 and round 2 on day 19. Each round
        // therefore crosses exactly one boundary.
        At(season * 9 + 1);
        pass->CheckBattlePassSeason();
        EXPECT_EQ(State().status, c.status);
        if (c.status == 2) {
            EXPECT_EQ(State().season, season - 1) << "the ended season stays for its claim";
            EXPECT_EQ(State().numbPoint, c.numbPoint);
            EXPECT_EQ(State().buyVipPass, c.buyVipPass);
            // The held state moves on only through this call. After it, both kinds of case must
            // have reached the same reset state, which the shared expectations below check.
            pass->StartNewSeason();
        }
        EXPECT_EQ(State().season, season);
        EXPECT_EQ(State().status, 0);
        EXPECT_EQ(State().numbPoint, 0);
        EXPECT_EQ(State().passID, 0);
        EXPECT_EQ(State().buyVipPass, 0);
        EXPECT_TRUE(State().freeBonusClaimed.empty());
        EXPECT_EQ(State().totalPoint, 100) << "the total is never reset";
        EXPECT_FALSE(BattlePassManager::ClaimShown());
    }
}

TEST_F(BattlePassSeasonTest, AClockSetBackToAnEarlierSeasonKeepsTheState) {
    At(20);
    Boot();
    ASSERT_EQ(State().season, 2);
    State().numbPoint = 6;
    State().buyVipPass = 1;
    // Day 3 belongs to season 0 while the state is in season 2. Only a later season may end the
    // current one, otherwise a wrong device clock would wipe points and a bought pass.
    At(3);
    pass->CheckBattlePassSeason();
    EXPECT_EQ(State().season, 2);
    EXPECT_EQ(State().numbPoint, 6);
    EXPECT_EQ(State().buyVipPass, 1);
}

TEST_F(BattlePassSeasonTest, StartingTheNewSeasonTwiceResetsOnce) {
    At(1);
    Boot();
    State().passID = 2;
    State().numbPoint = 4;
    // Day 10 is in season 1, and two reached tiers without any claim hold season 0 in status 2.
    At(10);
    pass->CheckBattlePassSeason();
    ASSERT_EQ(State().status, 2);
    pass->StartNewSeason();
    State().numbPoint = 7;  // the new season's first points
    State().buyVipPass = 1;
    // With no ended season waiting any more, the second call must change nothing, or points and a
    // pass gained since the first call would be lost.
    pass->StartNewSeason();
    EXPECT_EQ(State().season, 1);
    EXPECT_EQ(State().numbPoint, 7);
    EXPECT_EQ(State().buyVipPass, 1);
}

TEST_F(BattlePassSeasonTest, AStartDateInAnotherFormFallsBackToTheSecondOfJanuary2024) {
    // Season dates are written month/day/year, so this year-first text cannot be read. Had it been
    // understood, the clock below would lie before the start and give season 0, so season 2 proves
    // that the fallback date was used.
    RemoteValues({{"battle_pass_prize_data", Season("2026-12-01 00:00:00", 7, 2, {10})}});
    clock->SetLocal(2024, 1, 20, 12, 0, 0);  // day 18 from 2 Jan 2024: season 2, day 0
    Boot();
    EXPECT_EQ(State().season, 2);
    EXPECT_EQ(State().status, 0);
}

// Persistence.

TEST_F(BattlePassSeasonTest, AFirstStartSavesADefaultStateAndAStoredOneIsReadBack) {
    At(1);
    Boot();
    EXPECT_EQ(Stored().season, 0);
    EXPECT_EQ(Stored().numbPoint, 0);
    EXPECT_TRUE(Stored().freeBonusClaimed.empty());
    EXPECT_EQ(Stored().startDate, "12/01/2026 00:00:00");
    // The state is saved with the start date and the cycle length in days (7 + 2) that its season
    // number was counted on.
    EXPECT_EQ(Stored().cycle, 9);
}

TEST_F(BattlePassSeasonTest, StoredStatesAreReadAsTheyWereWrittenOrMendedWhenImpossible) {
    struct Case {
        const char* name;
        std::string text;
        int numbPoint, passID;
        std::vector<int> freeClaimed;
    };
    const Case cases[] = {
        {"a full record", R"({"season":0,"numbPoint":4,"seasonPoint":24,"totalPoint":90,"passID":2,"status":0,)"
                          R"("freeBonusClaimed":[0],"vipBonusClaimed":[],"buyVipPass":0,"claimBonusBank":0})",
         4, 2, {0}},
        {"an empty object", "{}", 0, 0, {}},
        {"negative points and a repeated claim", R"({"numbPoint":-5,"passID":2,"freeBonusClaimed":[1,1,-3]})", 0, 2, {1}},
    };
    // One manager reads all the records in turn, so GetData must start from defaults each time:
    // the empty object yields 0 points although the record before it had 4. In the last record -5
    // points become 0, and the claims [1,1,-3] shrink to [1], dropping the repeat and the negative
    // id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredState(c.text);
        if (!pass) pass = Place<BattlePassManager>("BattlePassManager");
        pass->GetData();
        EXPECT_EQ(State().numbPoint, c.numbPoint);
        EXPECT_EQ(State().passID, c.passID);
        EXPECT_EQ(State().freeBonusClaimed, c.freeClaimed);
    }
}

TEST_F(BattlePassSeasonTest, AnUnreadableStoredStateIsKeptUnderABackupKeyBeforeANewOneIsSaved) {
    // The text has a word where a number belongs and lacks its closing brace, so it cannot be
    // parsed. The backup must match it character for character.
    const std::string garbage = R"({"season":3,"numbPoint":"forty")";
    StoredState(garbage);
    At(1);
    Boot();
    EXPECT_EQ(engine::PlayerPrefs::GetString(BattlePassManager::DATA_BATTLE_PASS_UNREADABLE, ""), garbage);
    EXPECT_EQ(Stored().numbPoint, 0) << "play goes on with a new state, saved over the unreadable one";
}

TEST_F(BattlePassSeasonTest, ASaveBeforeTheLoadWritesNothing) {
    StoredState(R"({"numbPoint":9})");
    PlaceCore();
    pass = Place<BattlePassManager>("BattlePassManager");
    // No frame has run since the manager was placed, so the stored text has not been loaded yet.
    // Saving now would put an empty state over the player's 9 points.
    pass->SaveData();
    EXPECT_EQ(engine::PlayerPrefs::GetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, ""), R"({"numbPoint":9})");
}

// The remote season.

TEST_F(BattlePassSeasonTest, ARemoteSeasonThatArrivesLateWithTheSameStartDateKeepsTheProgressAndMasterPass) {
    // The shipped season counts from another date; the player's state is counted on the remote one.
    nlohmann::json values = nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"));
    values["battle_pass_config_data"] = {{"battlePassConfig", {{{"status", 1}, {"levelRequest", 1}}}}};
    values["battle_pass_prize_data"] = Season("06/01/2026 00:00:00", 7, 2, {10, 10, 10});
    const std::string body = values.dump();
    // The reply is held back for 1.5 seconds so that the managers are already running when it
    // arrives. The body is captured by value, so the handler owns its text.
    TestHttpServer slow([body](const TestHttpServer::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return TestHttpServer::Reply{200, {{"Content-Type", "application/json"}}, body};
    });
    // Settings take JSON text, hence the dump, which puts the address in quotes.
    engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(slow.Url("/config")).dump());
    clock->SetLocal(2026, 12, 10, 12, 0, 0);  // day 192 from 1 Jun: season 21, day 3
    StoredState(R"({"season":21,"numbPoint":6,"seasonPoint":26,"totalPoint":70,"passID":2,"status":0,)"
                R"("freeBonusClaimed":[0,1],"vipBonusClaimed":[0,1],"buyVipPass":1,"claimBonusBank":1,)"
                R"("startDate":"06/01/2026 00:00:00","cycle":9})");
    PlaceCore();
    user = Place<UserConfigManager>("UserConfigManager");
    backend = Place<BackendManager>("BackendManager");
    pass = Place<BattlePassManager>("BattlePassManager");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // The reply arrives in real time, not in engine time, so frames alternate with short real
    // sleeps. The 8-second limit keeps a check that never comes from hanging the run.
    while (!pass->isSeasonChecked && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(pass->isSeasonChecked);
    EXPECT_EQ(pass->Season().startDate, "06/01/2026 00:00:00");
    // Season 21 and the 6 points fit only the remote start date. Judging the state by the shipped
    // date before the reply would have risked a reset, along with the loss of the master pass.
    EXPECT_EQ(State().season, 21);
    EXPECT_EQ(State().numbPoint, 6);
    EXPECT_EQ(State().buyVipPass, 1);
    EXPECT_EQ(Stored().buyVipPass, 1);
}

TEST_F(BattlePassSeasonTest, ARemoteSeasonTheGameCannotPlayIsRefused) {
    struct Case {
        const char* name;
        nlohmann::json season;
    };
    nlohmann::json badIds = Season("12/01/2026 00:00:00", 7, 2, {10, 10});
    badIds["listBattlePassModel"][1]["id"] = 5;
    // The first cycle lasts 0.5 + 0.25 = 0.75 days, and the altered ids run 0, 5 instead of 0, 1.
    // ReadSeason must return false and also give a reason for each record.
    const Case cases[] = {
        {"a cycle below a day", Season("12/01/2026 00:00:00", 0.5f, 0.25f, {10})},
        {"tier ids not 0..n-1", badIds},
        {"a negative requirement", Season("12/01/2026 00:00:00", 7, 2, {10, -4})},
        {"no tier", Season("12/01/2026 00:00:00", 7, 2, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattlePassSeasonModel read;
        std::string why;
        EXPECT_FALSE(BattlePassManager::ReadSeason(c.season.dump(), read, why));
        EXPECT_FALSE(why.empty());
    }
    RemoteValues({{"battle_pass_prize_data", cases[0].season}});
    At(1);
    Boot();
    // The refused record has a single tier, so 12 can only come from the shipped season. This
    // number has to follow any change to the shipped tier count.
    EXPECT_EQ(pass->TierCount(), 12) << "the shipped season stays in use";
}

TEST_F(BattlePassSeasonTest, TheShippedSeasonIsTheRemoteRecordsDefault) {
    // The null value stands for a remote configuration without a season, which makes the manager
    // use its built-in one.
    RemoteValues({{"battle_pass_prize_data", nullptr}});
    At(1);
    Boot();
    const nlohmann::json remote =
        nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"))["battle_pass_prize_data"];
    BattlePassSeasonModel served;
    ASSERT_TRUE(engine::FromJsonText(remote.dump(), served));
    // The built-in season and the record in remote_config.json must be equal as a whole, so an
    // edit to one has to be made in the other.
    EXPECT_EQ(pass->Season(), served) << "a run without the remote value plays the season the remote record serves";
    EXPECT_GE(pass->TierCount(), 1);
    EXPECT_GT(pass->Season().battlePassBankModel.maxValue, 0);
}

}  // namespace
