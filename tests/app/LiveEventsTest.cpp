/*
 * Drives the home screen's race, tournament, leaderboard and bracket in simulated time, checking
 * both what is shown and what the save record holds. BootToHome starts the game on a chosen date,
 * fixes the event settings and visits Home again. An event test then usually joins, closes the
 * popup, moves the records with WinLevels and Change, visits Home once more and reopens the popup,
 * which plays the climb and settles the result. The records have to change before that visit.
 * Tests that loop over cases stop and boot the game for each case, so no save state is meant to
 * pass between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/IBackendManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "meta/PanelFastJoinEvent.h"
#include "meta/PanelLiveScore.h"
#include "meta/PopupRace.h"
#include "meta/PopupRaceRegist.h"
#include "meta/PopupTournament.h"
#include "meta/PopupTournamentRegist.h"
#include "platform/HttpNetworkTime.h"
#include "screens/home/FormHome.h"
#include "services/LiveEventClock.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

// Object paths on the home screen. Those that end in a slash are prefixes to which a child's name
// is added.
constexpr const char* POPUPS = "HomeCanvas/FormHome/Popups/";
constexpr const char* RACE_BUTTON = "HomeCanvas/FormHome/Race";
constexpr const char* TOUR_BUTTON = "HomeCanvas/FormHome/LeftColumn/Tournament";
const std::string RACE_JOIN = std::string(POPUPS) + "PopupRaceRegist/Panel/Join";
const std::string TOUR_JOIN = std::string(POPUPS) + "PopupTournamentRegist/Panel/Join";
const std::string RACE = std::string(POPUPS) + "PopupRace/Panel/";
const std::string TOUR = std::string(POPUPS) + "PopupTournament/Panel/";

// The race and the tournament as a player meets them on the home screen, on the fake device clock.
class LiveEventsTest : public testing::Test {
protected:
    // Also called by the tests that loop over cases, before each boot. The network goes back on
    // because a case may have switched it off through a static call, which the next boot would
    // otherwise meet.
    void TearDown() override {
        engine::Reachability::SetOnline(true);
        h.Stop();
    }
    // Boots to Home on that local date and time with the player at `level`, then visits Home again so the
    // event buttons follow the save record.
    void BootToHome(int year, int month, int day, int hour, int minute, int second, int level) {
        h.Start("Loading");
        h.clock().SetLocal(year, month, day, hour, minute, second);
        // The date request goes to the local machine, so the outcome does not hang on a date from
        // the internet.
        engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"http://127.0.0.1:9/\"");
        // Polls for at most 40 steps of 0.25 s, 10 s in all, and the assert below reports a boot
        // that never reached Home. A fatal assert leaves only this function, which is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        for (int i = 0; i < 40 && !Home(); ++i) h.Advance(0.25f);
        ASSERT_NE(Home(), nullptr);
        // The record and the settings are changed after the boot, so that loading cannot overwrite
        // them, and before the visit, so that the new screen is built from them.
        Data().level = level;
        Config().percentFakeData = 0;  // opponents move only where a test moves them
        Config().lvUnlockEventRace = 8;
        Config().lvUnlockEventTour = 10;
        Config().raceLevelToWin = 5;
        Config().tourStageLevels = {3, 5, 7};
        Config().tourTimeLong = 120;
        Config().canTournament = true;
        VisitHome();
    }
    // Leaves Home and comes back, as after playing a level: a fresh screen, fresh event popups.
    void VisitHome() {
        UIManager::GoToScene(static_cast<int>(Scene::Home));
        // The address is compared with the last visit's, so on a return visit the old screen,
        // still active for a moment, is not taken for the new one.
        for (int i = 0; i < 40 && !(Home() && Home()->isActiveAndEnabled() && Home() != lastHome_); ++i)
            h.Advance(0.25f);
        ASSERT_NE(Home(), nullptr);
        lastHome_ = Home();
        h.Advance(1.0f);
    }
    // Returns null until Home is the active scene and the UI manager exists and holds its form, so
    // it serves as the polling condition too.
    FormHome* Home() const {
        if (engine::SceneManager::GetActiveScene().name() != "Home") return nullptr;
        return UIManager::instance ? UIManager::instance->formHome.get() : nullptr;
    }
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    // Levels won since the last visit, as the level-win handling records them for the running events.
    void WinLevels(int count) {
        // The call below takes no count, so the saved level has to be raised before it. With a
        // count of 0 the records are still refreshed.
        Data().level += count;
        Seam<IBackendManager>::Get()->ChangeDataPlayerTour();
    }
    // Gives a reference into the list, so a test can add levels in place; it must not be kept once
    // the list changes. An unknown id marks the test as failed and yields the first record, so the
    // list must not be empty.
    PlayerRecord& Change(std::vector<PlayerRecord>& list, const std::string& id) {
        for (auto& record : list)
            if (record.playerID == id) return record;
        ADD_FAILURE() << "no change record " << id;
        return list.front();
    }
    // Asks whether the object and its parents are active, not whether it can be seen: a popup
    // faded to alpha 0 may still count as shown, which is why Alpha is checked for those. A
    // missing object counts as not shown.
    bool Shown(const std::string& path) const {
        engine::GameObject* go = h.Find(path);
        return go && go->activeInHierarchy();
    }
    // Returns -1 when there is no group, a value that matches neither the 0 nor the 1 the tests
    // expect, so a wrong path fails both ways.
    float Alpha(const std::string& path) const {
        auto* group = h.Get<engine::CanvasGroup>(path);
        return group ? group->alpha : -1;
    }
    // The first wait lets the registration popup open, the second lets the join finish and the
    // race popup open. On return the race is running and its popup covers Home.
    void JoinRace() {
        ASSERT_TRUE(h.Click(RACE_BUTTON));
        h.Advance(0.5f);
        ASSERT_TRUE(h.Click(RACE_JOIN));
        h.Advance(1.6f);
    }
    void JoinTournament() {
        ASSERT_TRUE(h.Click(TOUR_BUTTON));
        h.Advance(0.5f);
        ASSERT_TRUE(h.Click(TOUR_JOIN));
        h.Advance(1.6f);
    }
    // Close is locked for a while after the popup opens, hence the wait before the click. This
    // works only while the race is undecided, because a decided race keeps Close locked.
    void CloseRace() {
        h.Advance(3.0f);
        ASSERT_TRUE(h.Click(RACE + "Close"));
        h.Advance(0.5f);
    }
    // The same as CloseRace, with half a second more before the click.
    void CloseTournament() {
        h.Advance(3.5f);
        ASSERT_TRUE(h.Click(TOUR + "Close"));
        h.Advance(0.5f);
    }

    GameHarness h;
    // Used for comparison only and never dereferenced, because the screen it points to may already
    // be gone.
    FormHome* lastHome_ = nullptr;
};

TEST_F(LiveEventsTest, ARaceJoinedAtTenAtNightEndsAtMidnightAndOpensItsPopupASecondLater) {
    // Two hours are left until midnight. Event times are kept in minutes, so the race must last
    // 120, which the popup shows as 2H 0M.
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 22, 0, 0, 10));
    ASSERT_TRUE(Shown(RACE_BUTTON));
    ASSERT_TRUE(h.Click(RACE_BUTTON));
    h.Advance(0.5f);
    EXPECT_EQ(Alpha(std::string(POPUPS) + "PopupRaceRegist"), 1.0f);
    ASSERT_TRUE(h.Click(RACE_JOIN));
    EXPECT_FALSE(Shown(RACE_JOIN)) << "hidden while the join is under way";
    // The roster is filled at the tap, four opponents and then the player, but the race counts as
    // started only after the wait below.
    ASSERT_EQ(Data().playerRaces.size(), 5u);
    EXPECT_FALSE(Data().isStartRace);
    const std::vector<std::string> ids = {"RacePlayer_0", "RacePlayer_1", "RacePlayer_2", "RacePlayer_3", "Player"};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(Data().playerRaces[i].playerID, ids[i]);
        EXPECT_EQ(Data().playerRaces[i].playerLevelStart, 10);
    }
    // The two lists start out equal. Later progress goes into the change list, and the tests move
    // an opponent by editing that list alone.
    EXPECT_EQ(Data().playerRaceDataChanges, Data().playerRaces);
    EXPECT_EQ(Data().raceEndTime - Data().raceStartTime, 120);
    // The goal is the level at the join plus the levels to win: 10 + 5 = 15. In the same way the
    // first mark on the track reads 10 + 1 = 11.
    EXPECT_EQ(Data().raceEndLevel, 15);
    h.Advance(1.6f);
    EXPECT_TRUE(Data().isStartRace);
    EXPECT_TRUE(Shown(std::string(POPUPS) + "PopupRace"));
    EXPECT_EQ(Alpha(std::string(POPUPS) + "PopupRaceRegist"), 0.0f);
    EXPECT_TRUE(Shown(RACE_JOIN)) << "back once the popup opened";
    EXPECT_EQ(h.ReadText(RACE + "TimePill/Time"), "2H 0M");  // the device clock stood still
    EXPECT_EQ(h.ReadText(RACE + "Mark1"), "11");
    h.Advance(2.5f);
    EXPECT_TRUE(Shown(RACE + "Continue"));
    {
        TempFolder shots("plankora-live-events");  // the picture goes with the folder
        EXPECT_TRUE(h.Screenshot(shots / "race-popup.png"));
    }
}

}  // namespace

namespace {

// Balances taken before a settlement, so a test can check what was added without knowing what the
// player started with.
struct RewardSnapshot {
    int ticket, silver, golden;
};

RewardSnapshot Balances(const DataManager::Data& d) { return {d.ticket, d.silverTicket, d.goldenScrew}; }

// Who reaches the goal on the race's next showing decides the place and its reward, paid once.
TEST_F(LiveEventsTest, TheRacePaysThePlayersPlaceOnceAndEndsAtHome) {
    struct Case {
        const char* name;
        int player;               // levels the player won since the join
        std::vector<int> others;  // levels each opponent gained
        int ticket, silver;       // the reward
        bool claim;               // the claim button (a win) rather than the finish button
    };
    // The goal is 5 levels. In the second case the player's 3 stands behind 5 and 4, so third
    // place pays 3 tickets; in the third case 0 is behind all four opponents and the last place
    // pays 1.
    const Case cases[] = {
        {"the player first alone", 5, {1, 2, 0, 3}, 10, 2, true},
        {"an opponent first, the player third", 3, {5, 4, 1, 0}, 3, 0, false},
        {"the player last", 0, {5, 4, 3, 1}, 1, 0, false},
        // Both reach the goal in one climb: the opponent wins the tie, yet the player stands first.
        {"the player ahead in the winner's climb", 7, {0, 0, 5, 0}, 10, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the first pass nothing has been started yet, so stopping the harness must also work
        // then. After the last case the test framework calls TearDown once more.
        TearDown();
        ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 12, 0, 0, 10));
        ASSERT_NO_FATAL_FAILURE(JoinRace());
        ASSERT_NO_FATAL_FAILURE(CloseRace());
        WinLevels(c.player);
        for (size_t i = 0; i < c.others.size(); ++i)
            Change(Data().playerRaceDataChanges, "RacePlayer_" + std::to_string(i)).playerLevelCurrent += c.others[i];
        // Taken after the wins and before the popup opens, so the difference is the settlement's
        // payment alone.
        const RewardSnapshot before = Balances(Data());
        ASSERT_NO_FATAL_FAILURE(VisitHome());
        ASSERT_TRUE(h.Click(RACE_BUTTON));
        h.Advance(1.7f);  // the climb
        EXPECT_TRUE(Shown(RACE + "Podium"));
        EXPECT_FALSE(h.Get<engine::Button>(RACE + "Close")->interactable) << "locked once a winner is decided";
        // The waits add up: 1.7 s for the climb, 2.4 s here, and 3.0 s when the reward and the
        // cleared records are checked. Changing the popup's timings means changing these steps.
        h.Advance(0.7f);  // past the popup's own unlock time, before the settlement
        EXPECT_FALSE(h.Get<engine::Button>(RACE + "Close")->interactable) << "the settlement cannot be closed away";
        h.Advance(0.6f);  // the settlement
        EXPECT_EQ(Data().ticket - before.ticket, c.ticket);
        EXPECT_EQ(Data().silverTicket - before.silver, c.silver);
        EXPECT_FALSE(Data().isStartRace);
        EXPECT_TRUE(Data().playerRaceDataChanges.empty());
        // The button follows who won the climb, while the reward follows the place. In the last
        // case the player gets 10 tickets and 2 silver ones, yet sees Finish instead of Claim.
        EXPECT_EQ(Shown(RACE + "Claim"), c.claim);
        EXPECT_EQ(Shown(RACE + "Finish"), !c.claim);
        h.Advance(4.0f);
        EXPECT_FALSE(h.Get<engine::Button>(RACE + "Close")->interactable) << "still locked after the settlement";
        EXPECT_FALSE(Shown(RACE + "Continue"));
        ASSERT_TRUE(h.Click(RACE + (c.claim ? "Claim" : "Finish")));
        h.Advance(1.5f);
        EXPECT_TRUE(Data().isFinishRace);
        EXPECT_FALSE(Shown(std::string(POPUPS) + "PopupRace"));
        EXPECT_FALSE(Shown(RACE_BUTTON)) << "today's race is over";
        // The settlement has already paid, so the tap on Claim or Finish must leave the balance as
        // it was.
        EXPECT_EQ(Data().ticket - before.ticket, c.ticket) << "paid once";
    }
}

TEST_F(LiveEventsTest, ARaceShownAfterMidnightEndsWithAnOpponentUnlessThePlayerWonInTime) {
    struct Case {
        const char* name;
        int beforeMidnight, afterMidnight;
        bool playerWins;
    };
    // The goal is again 5. In the first case 2 + 4 = 6 would reach it, but the 4 come after
    // midnight, so only 2 count and the player loses.
    const Case cases[] = {{"short of the goal at midnight", 2, 4, false},
                          {"the goal reached before midnight", 5, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 23, 0, 0, 10));
        ASSERT_NO_FATAL_FAILURE(JoinRace());
        ASSERT_NO_FATAL_FAILURE(CloseRace());
        WinLevels(c.beforeMidnight);
        // The race joined at 23:00 has 3600 s to run. The extra 60 put the clock at 00:01 on the
        // next day, past the end.
        h.AdvanceClock(3600 + 60);
        WinLevels(c.afterMidnight);  // too late to count
        const int ticket = Data().ticket;
        ASSERT_NO_FATAL_FAILURE(VisitHome());
        ASSERT_TRUE(h.Click(RACE_BUTTON));
        // A short wait, so that the pill is read while the popup has just opened and before the
        // settlement is due.
        h.Advance(0.2f);
        EXPECT_EQ(h.ReadText(RACE + "TimePill/Time"), "FINISHED");
        EXPECT_FALSE(Shown(RACE + "Continue"));
        h.Advance(4.0f);
        EXPECT_FALSE(Data().isStartRace) << "settled";
        EXPECT_EQ(Shown(RACE + "Claim"), c.playerWins);
        EXPECT_EQ(Data().ticket - ticket, c.playerWins ? 10 : 3) << "first, or third behind the two pushed opponents";
    }
}

TEST_F(LiveEventsTest, ARaceJoinedInTheLastSecondsOfADayKeepsItsLastMinute) {
    // Fifteen seconds before midnight no whole minute is left. The length must still come out as 1
    // and not 0, or the race would be over at the moment it is joined.
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 23, 59, 45, 10));
    ASSERT_NO_FATAL_FAILURE(JoinRace());
    EXPECT_EQ(Data().raceEndTime - Data().raceStartTime, 1);
    EXPECT_GT(LiveEventClock::RemainRace(Data()), 0);
    EXPECT_EQ(h.ReadText(RACE + "TimePill/Time"), "0H 1M");
}

TEST_F(LiveEventsTest, ARaceOfZeroLevelsAsksOneInsteadOfDividingByZero) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 12, 0, 0, 10));
    // Home is visited again after the change, so the new screen and its popups work with the zero.
    // The goal then becomes one level, which the single win below reaches.
    Config().raceLevelToWin = 0;
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_NO_FATAL_FAILURE(JoinRace());
    ASSERT_NO_FATAL_FAILURE(CloseRace());
    WinLevels(1);
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_TRUE(h.Click(RACE_BUTTON));
    h.Advance(3.0f);
    EXPECT_TRUE(Shown(RACE + "Claim")) << "one level wins a race of one";
    EXPECT_EQ(h.ReadText(RACE + "Banner"), "Win 1 levels before the others!");
}

// The ladder with stages of 3, 5 and 7 levels: a win pays its stage and opens the next one, a loss pays
// nothing and goes back to the first.
TEST_F(LiveEventsTest, TheTournamentLadderPaysByStageJoined) {
    // An odd day of the month, with the player at level 20, above the unlock level of 10, so the
    // tournament button is there.
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 15, 12, 0, 0, 20));
    ASSERT_TRUE(Shown(TOUR_BUTTON));
    ASSERT_NO_FATAL_FAILURE(JoinTournament());
    // Stage 0 takes the first entry of the stage list, 3 levels, and the time is the configured
    // 120 minutes.
    EXPECT_EQ(Data().tourEndLevel - Data().tourStartLevel, 3);
    EXPECT_EQ(Data().tourEndTime - Data().tourStartTime, 120);
    ASSERT_NO_FATAL_FAILURE(CloseTournament());
    // The player and an opponent reach the finish in the same climb: the player wins.
    WinLevels(3);
    // Both gain 3 on a goal of 3. A shared finish goes to the player here, whereas in the race it
    // goes to the opponent, so the two events need separate rules.
    Change(Data().playerDataChanges, "TourPlayer_1").playerLevelCurrent += 3;
    int ticket = Data().ticket;
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_TRUE(h.Click(TOUR_BUTTON));
    h.Advance(3.5f);
    EXPECT_EQ(Data().tourStage, 1);
    EXPECT_EQ(Data().ticket - ticket, 5);
    // The roster is emptied at the settlement, before the claim, and the stage has already moved
    // on to 1.
    EXPECT_TRUE(Data().playerTours.empty());
    ASSERT_TRUE(h.Click(TOUR + "Claim"));
    h.Advance(2.5f);  // the popup closes and the rewards fly home
    EXPECT_EQ(Alpha(std::string(POPUPS) + "PopupTournamentRegist"), 1.0f) << "the next stage is offered on an odd day";
    EXPECT_EQ(h.ReadText(std::string(POPUPS) + "PopupTournamentRegist/Panel/Banner"),
              "Climb 5 levels to win this stage");

    ASSERT_TRUE(h.Click(TOUR_JOIN));
    h.Advance(1.6f);
    EXPECT_EQ(Data().tourEndLevel - Data().tourStartLevel, 5);
    ASSERT_NO_FATAL_FAILURE(CloseTournament());
    // The opponent gains 5 on the second stage's goal of 5 while the player gains 2, so the stage
    // is lost.
    Change(Data().playerDataChanges, "TourPlayer_2").playerLevelCurrent += 5;
    WinLevels(2);
    // Read again because the first stage's 5 tickets have been added since the last reading.
    ticket = Data().ticket;
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_TRUE(h.Click(TOUR_BUTTON));
    h.Advance(3.5f);
    EXPECT_EQ(Data().tourStage, 0);
    EXPECT_EQ(Data().ticket, ticket);
    EXPECT_TRUE(Shown(TOUR + "Finish"));
}

TEST_F(LiveEventsTest, ATournamentKeepsTheGoalAndRewardOfTheStageItWasJoinedAt) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 15, 12, 0, 0, 20));
    // Setting the index directly skips winning the first stage. Index 1 means a goal of 5 levels
    // at the join.
    Data().tourStage = 1;
    ASSERT_NO_FATAL_FAILURE(JoinTournament());
    ASSERT_NO_FATAL_FAILURE(CloseTournament());
    Config().tourStageLevels = {3, 9, 7};  // a later remote value
    // Five wins reach the goal of 5 set at the join but would fall short of the new 9. Stage 2 at
    // the end therefore shows that the goal was kept with the tournament and not read again from
    // the settings.
    WinLevels(5);
    const int silver = Data().silverTicket;
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_TRUE(h.Click(TOUR_BUTTON));
    h.Advance(0.2f);
    EXPECT_EQ(h.ReadText(TOUR + "GoalPill/LevelToWin"), "5");
    h.Advance(3.5f);
    EXPECT_EQ(Data().tourStage, 2);
    EXPECT_EQ(Data().silverTicket - silver, 1) << "the second stage's reward";
}

TEST_F(LiveEventsTest, ATournamentShownAfterItsTimeLosesTheStageWithoutMovingThePlayer) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 15, 12, 0, 0, 20));
    Data().tourStage = 2;
    ASSERT_NO_FATAL_FAILURE(JoinTournament());
    ASSERT_NO_FATAL_FAILURE(CloseTournament());
    // One minute more than the 120 the tournament lasts. The 7 wins that follow would meet the
    // third stage's goal of 7, so only the time can make the player lose.
    h.AdvanceClock(121 * 60);
    WinLevels(7);  // after the time is up
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    ASSERT_TRUE(h.Click(TOUR_BUTTON));
    h.Advance(0.2f);
    EXPECT_EQ(h.ReadText(TOUR + "TimePill/Time"), "FINISHED");
    auto* balloon = h.Get<engine::RectTransform>(TOUR + "Player");
    ASSERT_NE(balloon, nullptr);
    const float y = balloon->anchoredPosition().y;
    h.Advance(2.0f);
    // Compared exactly on purpose: the balloon must not move at all, although the saved level has
    // risen by 7.
    EXPECT_EQ(balloon->anchoredPosition().y, y);
    h.Advance(3.0f);
    EXPECT_EQ(Data().tourStage, 0);
    EXPECT_TRUE(Shown(TOUR + "Finish"));
}

TEST_F(LiveEventsTest, AfterTheLastStageThePanelSaysSoAndOffersNoJoin) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 15, 12, 0, 0, 20));
    // The list has three stages, at indexes 0 to 2, so 3 means that all of them are won. It is set
    // after the last visit to Home, so the popup has to read the stage when it opens.
    Data().tourStage = 3;
    Home()->OpenPopupTournament();
    h.Advance(0.5f);
    EXPECT_EQ(h.ReadText(std::string(POPUPS) + "PopupTournamentRegist/Panel/Banner"),
              "Every stage won today! Come back tomorrow");
    EXPECT_FALSE(Shown(TOUR_JOIN));
}

TEST_F(LiveEventsTest, TheFastJoinOffersTheEventOfTheDayOnceAndATapBuildsItOnce) {
    struct Case {
        const char* name;
        int day;
        bool online;
        int stage;
        bool canTournament;
        const char* offered;  // the event's name, or nothing
    };
    // Odd days offer the tournament, which needs no network, and even days offer the race, which
    // does. Stage 2 is the last one still open and 3 is past the end. A null name means that the
    // panel must stay hidden.
    const Case cases[] = {
        {"odd day without network", 15, false, 2, true, "Balloon Race"},
        {"odd day, last stage done", 15, true, 3, true, nullptr},
        {"odd day, tournament switched off", 15, true, 0, false, nullptr},
        {"even day online", 16, true, 0, true, "Screw Race"},
        {"even day without network", 16, false, 0, true, nullptr},
    };
    const std::string panel = std::string(POPUPS) + "PanelFastJoinEvent";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, c.day, 12, 0, 0, 20));
        Data().tourStage = c.stage;
        // Equal to the player's level of 20, so the case also covers the limit itself: reaching
        // the unlock level is enough.
        Config().lvUnlockEventTour = 20;
        Config().canTournament = c.canTournament;
        // Switched only after the boot, so that loading runs online; the visit below then builds
        // Home with the network state of the case.
        engine::Reachability::SetOnline(c.online);
        ASSERT_NO_FATAL_FAILURE(VisitHome());
        EXPECT_EQ(Alpha(panel), c.offered ? 1.0f : 0.0f);
        if (!c.offered) continue;
        EXPECT_NE(h.ReadText(panel + "/TxtEventName", true).find(c.offered), std::string::npos);
        // The parity of the day picks which event's counter, flag and roster are checked from here
        // on.
        const bool tour = c.day % 2 == 1;
        const int started = tour ? Data().fbSumTournamentCount : Data().fbSumRaceCount;
        ASSERT_TRUE(h.Click(panel + "/BtFastJoin"));
        // Sent straight to the button's event with no frame in between, so the join itself has to
        // ignore the repeat. Otherwise the counter below could rise by 2.
        h.Get<PanelFastJoinEvent>(panel)->btFastJoin->onClick.Invoke();  // a second tap in the same frame
        h.Advance(2.0f);
        EXPECT_EQ((tour ? Data().fbSumTournamentCount : Data().fbSumRaceCount) - started, 1) << "built once";
        EXPECT_TRUE(tour ? Data().isStartTour : Data().isStartRace);
        EXPECT_EQ(Alpha(panel), 1.0f);
        h.Advance(1.0f);
        EXPECT_EQ(Alpha(panel), 0.0f) << "hidden with the toast, 2.5 s after the tap";
        const auto& roster = tour ? Data().playerTours : Data().playerRaces;
        for (const auto& record : roster)
            if (record.playerID != Data().userID)
                EXPECT_FALSE(record.anim.anim.empty()) << "a skin drawn for " << record.playerID;
    }
}

TEST_F(LiveEventsTest, TheLiveScoreShowsTheRunningEventHighestFirst) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 12, 0, 0, 10));
    // Changed after the last visit and before the join, so the goal must be read when the race is
    // joined.
    Config().raceLevelToWin = 10;
    ASSERT_NO_FATAL_FAILURE(JoinRace());
    ASSERT_NO_FATAL_FAILURE(CloseRace());
    Change(Data().playerRaceDataChanges, "RacePlayer_2").playerLevelCurrent += 12;
    Change(Data().playerRaceDataChanges, "RacePlayer_0").playerLevelCurrent += 4;
    WinLevels(6);
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    const std::string panel = std::string(POPUPS) + "PanelLiveScore/";
    EXPECT_EQ(Alpha(std::string(POPUPS) + "PanelLiveScore"), 1.0f);
    // Gains of 12, 6, 4, 0 and 0 on a goal of 10. The 12 is capped and shows as 10/10. An empty
    // name means that the row's country is not checked.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "10/10"}, {"YOU", "6/10"}, {"", "4/10"}, {"", "0/10"}, {"", "0/10"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string row = panel + "Row" + std::to_string(i);
        EXPECT_EQ(h.ReadText(row + "/Progress"), rows[i].second);
        if (!rows[i].first.empty()) EXPECT_EQ(h.ReadText(row + "/Country"), rows[i].first);
    }
    // The bar follows the same capped share, so 12 levels of 10 fill it to 1.0 and not beyond.
    EXPECT_FLOAT_EQ(h.Get<engine::Image>(panel + "Row0/Bar/Fill")->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(h.Get<engine::Image>(panel + "Row4/Bar/Fill")->fillAmount, 0.0f);
}

}  // namespace

namespace {

// These strings are built in the order they are written, so BOARD has to stay above the two that
// start with it.
const std::string BOARD = std::string(POPUPS) + "PopupLeaderboard/Panel/";
const std::string CARDS = BOARD + "TopPage/Cards/Viewport/Content";
const std::string ROWS = BOARD + "AllPage/Rows/Viewport/Content";

// Adds the wait for the ranking, so that its tests open the leaderboard with the data already
// there.
class LeaderboardScreenTest : public LiveEventsTest {
protected:
    // Home with this launch's ranking fetched (the shipped ranking document, 40 countries).
    void HomeWithRanking(const std::string& country) {
        ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 12, 0, 0, 10));
        // The ranking arrives some time after Home is shown. This waits at most 100 steps of 0.1
        // s, 10 s in all, and then the country is set before the screen is opened.
        for (int i = 0; i < 100 && !Data().isGetLeaderBoard; ++i) h.Advance(0.1f);
        ASSERT_TRUE(Data().isGetLeaderBoard) << "the ranking fetch never finished";
        Data().countryCode = country;
    }
    // Returns -1 for a missing object, which keeps a wrong path apart from an empty list.
    int Children(const std::string& path) const {
        engine::GameObject* go = h.Find(path);
        return go ? go->transform()->childCount() : -1;
    }
};

TEST_F(LeaderboardScreenTest, TheScreenShowsTenCardsOncePerPlaceWithTheLevelThatCounts) {
    ASSERT_NO_FATAL_FAILURE(HomeWithRanking("DE"));
    // Differs from the player's level of 10, so the banner's "Level 7" can only come from this
    // setting.
    Config().LeaderBoardLvLog = 7;
    ASSERT_TRUE(h.Click("HomeCanvas/FormHome/LeftColumn/Leaderboard"));
    h.Advance(2.0f);
    EXPECT_EQ(Children(CARDS), 10) << "one card per place, however the first fill and the reload meet";
    EXPECT_EQ(h.ReadText(CARDS + "/Card1/Place"), "1st");
    EXPECT_EQ(h.ReadText(CARDS + "/Card3/Place"), "3rd");
    EXPECT_EQ(h.ReadText(CARDS + "/Card10/Place"), "10th");
    EXPECT_EQ(h.ReadText(CARDS + "/Card1/Country"), "United States");
    EXPECT_EQ(Data().userRank, 10);
    EXPECT_EQ(h.ReadText(BOARD + "TopPage/RankPill/MyRank"), "Your country is #10");
    EXPECT_NE(h.ReadText(BOARD + "TopPage/Banner").find("have conquered Level 7."), std::string::npos)
        << h.ReadText(BOARD + "TopPage/Banner");
    EXPECT_EQ(h.Find(CARDS + "/Card1/Figures")->transform()->childCount(), 19);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(PrefKeys::LEADER_BOARD_SAVE)) << "the cache is written";
    {
        TempFolder shots("plankora-live-events");  // the picture goes with the folder
        EXPECT_TRUE(h.Screenshot(shots / "leaderboard.png"));
    }

    // The player's country holds the last card shown: scrolling to it moves the list.
    auto* content = h.Get<engine::RectTransform>(CARDS);
    // The content's offset grows as the list scrolls down. The tenth card is the last one, so the
    // list has to travel far, and more than 500 units rules out a mere nudge.
    const float before = content->anchoredPosition().y;
    ASSERT_TRUE(h.Click(BOARD + "TopPage/ToMe"));
    h.Advance(1.0f);
    EXPECT_GT(content->anchoredPosition().y, before + 500);
}

TEST_F(LeaderboardScreenTest, ACardOpensEveryCountryOnceWithThePlayersOwnCountryByItsExactCode) {
    struct Case {
        const char* name;
        std::string country;
        bool playerCard;
    };
    // "DEU" contains "DE", so a search for part of the code would wrongly find a card for it. The
    // codes have to be equal.
    const Case cases[] = {{"listed country", "DE", true}, {"a longer code holding a listed one", "DEU", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(HomeWithRanking(c.country));
        ASSERT_TRUE(h.Click("HomeCanvas/FormHome/LeftColumn/Leaderboard"));
        h.Advance(2.0f);
        ASSERT_TRUE(h.Click(CARDS + "/Card1"));
        h.Advance(0.5f);
        EXPECT_TRUE(Shown(BOARD + "AllPage"));
        EXPECT_EQ(Children(ROWS), 40);
        EXPECT_EQ(Shown(BOARD + "AllPage/PlayerLeaderCard"), c.playerCard);
        if (c.playerCard) EXPECT_EQ(h.ReadText(BOARD + "AllPage/PlayerLeaderCard/Place"), "10");
        ASSERT_TRUE(h.Click(BOARD + "AllPage/Back"));
        h.Advance(0.3f);
        // Opens the full list a second time through another card. If the rows were added again
        // there would be 80 instead of 40.
        ASSERT_TRUE(h.Click(CARDS + "/Card2"));
        h.Advance(0.5f);
        EXPECT_EQ(Children(ROWS), 40) << "filled once";
    }
}

// The bracket: the player's own count among 19 opponents, highest first, built afresh at each opening.
TEST_F(LiveEventsTest, TheBracketShowsThePlayersCountAmongNineteenHighestFirst) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 16, 12, 0, 0, 10));
    // Set before the popup is switched on, because the bars are built at that moment.
    Data().countBarCurrent = 150;
    const std::string popup = std::string(POPUPS) + "PopupBracketCount";
    const std::string bars = popup + "/Panel/Bars/Viewport/Content";
    // The second opening shows that old bars are cleared: 19 opponents and the player make 20, and
    // bars left over would make 40.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        h.Find(popup)->SetActive(true);
        h.Advance(0.5f);
        // Looked up inside the loop, because the bars are built anew at each opening and pointers
        // to the earlier ones would not hold.
        engine::GameObject* content = h.Find(bars);
        ASSERT_EQ(content->transform()->childCount(), 20);
        EXPECT_EQ(content->transform()->GetChild(0)->name(), "PlayerBar") << "150 is above every generated count";
        EXPECT_EQ(h.ReadText(bars + "/PlayerBar/Count"), "150");
        EXPECT_TRUE(content->transform()->GetChild(0)->Find("TopRank")->gameObject()->activeSelf());
        auto text = [](engine::Transform* bar, const std::string& path) {
            return bar->Find(path)->gameObject()->GetComponent<engine::Text>()->text();
        };
        // Starts above the highest count expected, 150, so the first bar passes. Equal neighbours
        // are allowed, since opponents may share a count.
        int previous = 1000;
        for (int i = 0; i < 20; ++i) {
            const int count = std::stoi(text(content->transform()->GetChild(i), "Count"));
            EXPECT_LE(count, previous);
            previous = count;
        }
        // The last bar shows its place as a plain number, while the first one carries the top
        // badge instead.
        engine::Transform* last = content->transform()->GetChild(19);
        EXPECT_FALSE(last->Find("TopRank")->gameObject()->activeSelf());
        EXPECT_EQ(text(last, "NormalRank/Rank"), "20");
        h.Find(popup)->SetActive(false);
        h.Advance(0.2f);
    }
}

}  // namespace

namespace {

// The player gains 2 and an opponent 1 on a first stage of 3, so nobody has finished and the popup
// shows a tournament still under way.
TEST_F(LiveEventsTest, TheHomeShowsTheStandingsAndTheTournamentItsBalloons) {
    ASSERT_NO_FATAL_FAILURE(BootToHome(2026, 1, 15, 12, 0, 0, 20));
    ASSERT_NO_FATAL_FAILURE(JoinTournament());
    ASSERT_NO_FATAL_FAILURE(CloseTournament());
    WinLevels(2);
    Change(Data().playerDataChanges, "TourPlayer_1").playerLevelCurrent += 1;
    ASSERT_NO_FATAL_FAILURE(VisitHome());
    EXPECT_EQ(Alpha(std::string(POPUPS) + "PanelLiveScore"), 1.0f);
    {
        TempFolder shots("plankora-live-events");  // the picture goes with the folder
        EXPECT_TRUE(h.Screenshot(shots / "home-live-score.png"));
    }
    ASSERT_TRUE(h.Click(TOUR_BUTTON));
    h.Advance(3.0f);
    // The balloon shows the levels won since the join, 2, and not the saved level, which is now
    // 22.
    EXPECT_EQ(h.ReadText(TOUR + "Player/Balloon/Levels"), "2");
    EXPECT_TRUE(Shown(TOUR + "StageReward1"));
    {
        TempFolder shots("plankora-live-events");  // the picture goes with the folder
        EXPECT_TRUE(h.Screenshot(shots / "tournament.png"));
    }
}

}  // namespace
