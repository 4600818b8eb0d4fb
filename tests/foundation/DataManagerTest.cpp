/*
 * Runs DataManager through whole game runs on a fake clock and a store file in a temporary folder,
 * checking what a load makes of the stored text and what a save leaves on disk. Many tests store a
 * text or save a record, move the clock, call Restart and then compare dataSaved, the file and the
 * captured log. Order matters: a save before the load is ignored, and Restart replaces the
 * manager, so references into dataSaved must be taken again after it. Tests that call PlaceCore
 * let GameManager's first frame do the load.
 */
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "FoundationFixture.h"
#include "foundation/GameConst.h"
#include "foundation/PrefKeys.h"

namespace {

using engine::PlayerPrefs;
using Json = nlohmann::ordered_json;

class DataManagerTest : public FoundationTest {
protected:
    // A new run: the store is read again from disk and a new DataManager loads.
    DataManager* Restart() {
        // A test's first Restart may find no manager yet, hence the null check. Changes made in
        // dataSaved without a SaveData are lost here, since the new manager starts from the stored
        // text.
        if (data) engine::Destroy(data->gameObject());
        Frames(1);
        PlayerPrefs::Reset();
        data = PlaceDataManager();
        data->LoadData();
        return data;
    }
    // The record as the store file on disk holds it.
    Json StoredOnDisk() {
        // Two parses are needed: the store is a JSON object of keys and values, and the record is
        // itself JSON text held as one string in it. A missing key or a value that is no string
        // throws, which fails the test.
        const Json prefs = Json::parse(ReadFile(dataDir + "/prefs.json"));
        return Json::parse(prefs.at(PrefKeys::DATA_SAVED).get<std::string>());
    }
    // Puts a text in the record's place without going through DataManager. The Save matters:
    // Restart resets the store in memory, so a text that was only set would be gone before the
    // load.
    void StoreText(const std::string& text) {
        PlayerPrefs::SetString(PrefKeys::DATA_SAVED, text);
        PlayerPrefs::Save();
    }
};

// Tries both ways to save, the direct call and the pause event. The manager holds level 9 but has
// not loaded, so the stored level 4 must survive; otherwise a fresh component could overwrite a
// player's progress with defaults.
TEST_F(DataManagerTest, ASaveBeforeTheLoadWritesNothing) {
    StoreText("{\"level\":4}");
    data = PlaceDataManager();
    data->dataSaved.level = 9;
    data->SaveData();
    engine::Application::SendPause(true);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED), "{\"level\":4}");
}

TEST_F(DataManagerTest, TheFirstStartMakesAFreshRecordAndWritesItOnlyAtTheFirstSave) {
    data = PlaceDataManager();
    data->LoadData();
    EXPECT_TRUE(data->isLoaded);
    EXPECT_FALSE(data->dataSaved.isNew);
    // The first start is day 1 but session 0: the session counter goes up only when a load finds
    // an existing record.
    EXPECT_EQ(data->dataSaved.totalSession, 0);
    EXPECT_EQ(data->dataSaved.daysPlayed, 1);
    // The load alone leaves the store untouched, although isNew is already false in memory.
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::DATA_SAVED));
    data->SaveData();
    EXPECT_EQ(StoredOnDisk().at("isNew"), false);
}

TEST_F(DataManagerTest, DaysRollOverOncePerNewDayHoweverManyDaysPassed) {
    clock->SetLocal(2024, 5, 10, 9, 0, 0);
    Restart();
    const int installDay = data->dataSaved.timeInstall;
    struct Step {
        const char* name;
        double hoursLater;
        int daysPlayed;
        int totalDays;
        bool reset;
    };
    // Starting from 9:00 on May 10, the steps land on May 10 23:00, May 11 00:30, May 14 00:30 and
    // May 13 00:30. Three days' absence adds one to daysPlayed, while totalDays is the distance
    // from the install day: 14 - 10 = 4. Going back a day changes neither count and resets
    // nothing.
    const Step steps[] = {
        {"later the same day", 14, 1, 0, false},
        {"the next day, just after midnight", 1.5, 2, 1, true},
        {"three days later", 72, 3, 4, true},
        {"the device clock set back a day", -24, 3, 4, false},
    };
    int sessions = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Set again before each save, so that a reset shows as 0 and false and a missing reset as
        // 2 and true.
        data->dataSaved.tourStage = 2;
        data->dataSaved.isFinishRace = true;
        data->SaveData();
        clock->AdvanceSeconds(step.hoursLater * 3600);
        Restart();
        // Taken after Restart, which has replaced the manager that data pointed to.
        const auto& d = data->dataSaved;
        EXPECT_EQ(d.totalSession, ++sessions);
        EXPECT_EQ(d.daysPlayed, step.daysPlayed);
        EXPECT_EQ(d.totalDays, step.totalDays);
        EXPECT_EQ(d.tourStage, step.reset ? 0 : 2);
        EXPECT_EQ(d.isFinishRace, !step.reset);
        // The last-open day follows the device clock even backwards: after the last step it is May
        // 13 again, though the counters stay.
        EXPECT_EQ(d.timeLastOpen, GameConst::Today());
        EXPECT_EQ(d.timeInstall, installDay);
    }
}

// A tournament still running over midnight keeps the stage it was joined at; the next day's first
// load after it is settled starts the ladder again.
TEST_F(DataManagerTest, TheDailyResetLeavesTheStageOfARunningTournament) {
    clock->SetLocal(2024, 5, 10, 23, 30, 0);
    Restart();
    data->dataSaved.tourStage = 2;
    data->dataSaved.isStartTour = true;
    data->SaveData();
    // From 23:30 to 00:30 on the next day: a new day by date after only one hour, while
    // isStartTour still holds the stage.
    clock->AdvanceSeconds(3600);
    Restart();
    EXPECT_EQ(data->dataSaved.tourStage, 2);
    // With the tournament settled, the next change of day, again at 00:30, may put the stage back
    // to 0.
    data->dataSaved.isStartTour = false;
    data->SaveData();
    clock->AdvanceSeconds(24 * 3600);
    Restart();
    EXPECT_EQ(data->dataSaved.tourStage, 0);
}

// Day numbers count wall-clock dates: the first minutes of a summer day belong to that day even
// though less real time than whole days has passed since the winter epoch.
TEST_F(DataManagerTest, ANewDayAfterADaylightSavingChangeStartsAtLocalMidnight) {
    // Local time is one hour ahead of UTC until 01:00 UTC on March 31 and two hours ahead from
    // then on. This clock takes the place of the fixture's one for the rest of the test.
    auto dst = std::make_shared<engine::FakeClock>(0, 3600);
    dst->ScheduleOffsetChange(engine::DateTime::FromParts(2024, 3, 31, 1, 0, 0).ms, 7200);
    engine::Clock::SetDevice(dst);
    dst->SetUtcMs(engine::DateTime::FromParts(2024, 3, 31, 21, 50, 0).ms);  // 23:50 local, summer time
    Restart();
    // Day numbers count from March 1, 2023, so March 31, 2024 is day 396.
    EXPECT_EQ(data->dataSaved.timeLastOpen, engine::DaysFromCivil(2024, 3, 31) - engine::DaysFromCivil(2023, 3, 1));
    data->SaveData();
    // April 1 is day 397 by date. Only 396 days and 23.5 hours have really passed since local
    // midnight of the first day, because the clock change took one hour; dividing elapsed time by
    // 24 hours would give 396 and miss the new day.
    dst->SetUtcMs(engine::DateTime::FromParts(2024, 3, 31, 22, 30, 0).ms);  // 00:30 local on April 1
    Restart();
    EXPECT_EQ(data->dataSaved.daysPlayed, 2);
    EXPECT_EQ(data->dataSaved.timeLastOpen, engine::DaysFromCivil(2024, 4, 1) - engine::DaysFromCivil(2023, 3, 1));
}

TEST_F(DataManagerTest, AnUnreadableRecordIsKeptUnderABackupKeyBeforeAnythingOverwritesIt) {
    // Cut off in the middle of a member, so the text does not parse as a whole. Level 12 is
    // readable to the eye but is not salvaged: the load falls back to level 0.
    const std::string garbage = "{\"level\": 12, \"ticket\": ";
    StoreText(garbage);
    LogCapture log;
    Restart();
    EXPECT_FALSE(data->dataSaved.isNew);
    EXPECT_EQ(data->dataSaved.level, 0);
    const int error = log.IndexOf("Load Data Error:");
    ASSERT_GE(error, 0) << log.All();
    // The error has to come before the notice about the kept copy. As error is at least 0 here,
    // the comparison also fails if the notice is absent and its index negative.
    EXPECT_LT(error, log.IndexOf("kept under"));
    const Json prefs = Json::parse(ReadFile(dataDir + "/prefs.json"));
    EXPECT_EQ(prefs.at(PrefKeys::DATA_SAVED_UNREADABLE), garbage);  // on disk already

    // An ordinary save replaces the record but has to leave the backup alone.
    data->SaveData();
    EXPECT_EQ(StoredOnDisk().at("level"), 0);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED_UNREADABLE), garbage);

    // A second, different text finds the backup key taken and goes to the same key with 1
    // appended. Loading that text once more must not make a third copy under 2, so repeated starts
    // with one broken record do not fill the store.
    StoreText("not json at all");
    Restart();
    StoreText("not json at all");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED_UNREADABLE), garbage);
    EXPECT_EQ(PlayerPrefs::GetString(std::string(PrefKeys::DATA_SAVED_UNREADABLE) + "1"), "not json at all");
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(PrefKeys::DATA_SAVED_UNREADABLE) + "2"));
}

// Only a missing record is new: a stored one whose isNew is missing, of another type or even true keeps
// the player's progress, and a text with a field of the wrong type is also kept as it was.
TEST_F(DataManagerTest, AStoredRecordIsNeverWipedWhateverItsIsNewSays) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        bool keptAside;
    };
    // The flag at the end tells whether the text counts as damaged. A missing or true isNew loses
    // nothing when it is replaced, so no copy is made; a string, a number or null is a value of
    // the wrong type, and even 0 is not taken for false.
    const Case cases[] = {
        {"isNew missing", [](Json& j) { j.erase("isNew"); }, false},
        {"isNew a string", [](Json& j) { j["isNew"] = "no"; }, true},
        {"isNew a number", [](Json& j) { j["isNew"] = 0; }, true},
        {"isNew null", [](Json& j) { j["isNew"] = nullptr; }, true},
        {"isNew true", [](Json& j) { j["isNew"] = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the backup of the case before, or the HasKey check below would find that one.
        PlayerPrefs::DeleteAll();
        DataManager::Data record;
        record.isNew = false;
        record.level = 7;
        record.coin = 123;
        record.ticket = 42;
        record.totalSession = 3;
        // Starts from the real stored form, so isNew is the only member that can upset the load.
        Json j = Json::parse(DataManager::ToStoredText(record));
        c.edit(j);
        StoreText(j.dump());
        LogCapture log;
        Restart();
        const auto& d = data->dataSaved;
        EXPECT_FALSE(d.isNew);
        EXPECT_EQ(d.level, 7);
        EXPECT_EQ(d.coin, 123);
        EXPECT_EQ(d.ticket, 42);
        EXPECT_EQ(d.totalSession, 4) << "an existing record counts the start";
        // One bad member is not a failed load: the error is for texts that cannot be read as a
        // record at all.
        EXPECT_EQ(log.Count("Load Data Error"), 0);
        EXPECT_EQ(PlayerPrefs::HasKey(PrefKeys::DATA_SAVED_UNREADABLE), c.keptAside);
        if (c.keptAside) EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED_UNREADABLE), j.dump());
        data->SaveData();
        EXPECT_EQ(StoredOnDisk().at("level"), 7);
        EXPECT_EQ(StoredOnDisk().at("isNew"), false);
    }
}

// A record stored as JSON that is not a text (hand-edited, or written by another tool) cannot be read as
// the stored form; its own value is kept under the backup key, not an empty text.
TEST_F(DataManagerTest, ARecordStoredAsOtherJsonThanATextIsKeptAsItIs) {
    struct Case {
        const char* value;
        const char* kept;
    };
    // The kept text is the value written out again in compact form, not the bytes of the file:
    // spaces go, and the keys come in alphabetical order, coin before level.
    for (const Case& c : {Case{R"({"level": 7, "coin": 123})", R"({"coin":123,"level":7})"}, Case{"12", "12"},
                          Case{"[1, 2]", "[1,2]"}, Case{"true", "true"}}) {
        SCOPED_TRACE(c.value);
        // Written by hand because SetString can only store a text. This replaces the whole store,
        // so a backup made by the case before is gone too.
        WriteFile(dataDir + "/prefs.json", std::string("{\"DataSaved\": ") + c.value + "}");
        LogCapture log;
        Restart();
        EXPECT_EQ(data->dataSaved.level, 0);
        EXPECT_FALSE(data->dataSaved.isNew);
        EXPECT_GE(log.Count("Load Data Error:"), 1);
        const Json prefs = Json::parse(ReadFile(dataDir + "/prefs.json"));
        EXPECT_EQ(prefs.at(PrefKeys::DATA_SAVED_UNREADABLE), c.kept);  // on disk already
        data->SaveData();
        EXPECT_EQ(StoredOnDisk().at("level"), 0);
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED_UNREADABLE), c.kept);
        std::filesystem::remove(dataDir + "/prefs.json");
    }
}

// Counters at the top of the int range stay there instead of wrapping to the bottom.
TEST_F(DataManagerTest, CountersAtTheTopOfTheIntRangeSaturate) {
    // One more start would push totalSession and daysPlayed past INT_MAX. Today minus INT_MIN does
    // not fit in an int either, so the day difference must be limited as well as the increments.
    DataManager::Data record;
    record.isNew = false;
    record.totalSession = INT_MAX;
    record.daysPlayed = INT_MAX;
    record.timeLastOpen = INT_MIN;  // long ago: the start is on a new day
    record.timeInstall = INT_MIN;
    record.playerRaceDataChanges = {PlayerRecord("RacePlayer_0", INT_MAX)};
    StoreText(DataManager::ToStoredText(record));
    Restart();
    const auto& d = data->dataSaved;
    EXPECT_EQ(d.totalSession, INT_MAX);
    EXPECT_EQ(d.daysPlayed, INT_MAX);
    EXPECT_EQ(d.totalDays, INT_MAX);
    EXPECT_EQ(d.timeLastOpen, GameConst::Today());
    // FakeDataRace works with a GameConfig, and this test has not placed one. The opponent already
    // stands at INT_MAX, so a step up must leave it there.
    Place<GameConfig>("GameConfig")->percentFakeData = 100;
    data->FakeDataRace();
    EXPECT_EQ(d.playerRaceDataChanges[0].playerLevelCurrent, INT_MAX);
}

TEST_F(DataManagerTest, AWronglyTypedMemberIsSkippedAndTheRestLoads) {
    Json j = Json::parse(DataManager::ToStoredText(DataManager::Data()));
    j["isNew"] = false;
    j["level"] = 17;
    // Only this member has the wrong type; it keeps its default of 0 while level 17 is still read.
    j["ticket"] = "lots";
    StoreText(j.dump());
    LogCapture log;
    Restart();
    EXPECT_EQ(data->dataSaved.level, 17);
    EXPECT_EQ(data->dataSaved.ticket, 0);
    EXPECT_EQ(data->dataSaved.totalSession, 1);
    EXPECT_GE(log.Count("ticket"), 1);
    EXPECT_EQ(log.Count("Load Data Error"), 0);
    // The next save will write ticket as a number, so the whole text is set aside at the load,
    // while it still exists.
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::DATA_SAVED_UNREADABLE), j.dump()) << "the ticket text is not lost";
}

TEST_F(DataManagerTest, TheBackupIsACopyOfTheRecordAsWritten) {
    Restart();
    data->dataSaved.ticket = 12;
    data->SaveData();
    // An edit after the save must not show in LastWritten, which would happen if it referred to
    // dataSaved itself.
    data->dataSaved.ticket = 50;
    EXPECT_EQ(data->LastWritten().ticket, 12);
}

TEST_F(DataManagerTest, AFailedSaveLeavesTheStoredTextAsItWas) {
    Restart();
    data->dataSaved.ticket = 12;
    data->SaveData();
    // The save breaks off at its rename step, so the file on disk still has ticket 12 while memory
    // says 99. LastWritten moves on only after a save that succeeded, and so stays at 12 as well.
    PlayerPrefs::FailSaveAt(engine::PrefsSaveStep::Rename);
    LogCapture log;
    data->dataSaved.ticket = 99;
    data->SaveData();
    PlayerPrefs::FailSaveAt(std::nullopt);
    EXPECT_EQ(StoredOnDisk().at("ticket"), 12);
    EXPECT_EQ(data->LastWritten().ticket, 12);
    EXPECT_GE(log.Count("Save Data Error:"), 1);
}

TEST_F(DataManagerTest, PauseStampsTheBreakAndSavesResumeSavesAndChecksTheTimeAwayLater) {
    PlaceCore();
    config->timeBreakPeriod = 30;
    config->percentFakeData = 100;
    Frames(1);  // GameManager's start loads the record
    ASSERT_TRUE(data->isLoaded);
    auto& d = data->dataSaved;
    d.isStartRace = true;
    // One opponent and the player's own entry, told apart by userID, both start at level 5.
    d.playerRaceDataChanges = {PlayerRecord("RacePlayer_0", 5), PlayerRecord(d.userID, 5)};
    Frames(70);  // past the start's own break check

    engine::Application::SendPause(true);
    EXPECT_EQ(StoredOnDisk().at("timeStartBreak"), GameConst::MinuteNow());
    // The device clock and the monotonic clock move by the same 95 minutes, so both agree on the
    // time away.
    clock->AdvanceSeconds(95 * 60);
    monotonic->Advance(95 * 60);
    engine::Time::realtimeSinceStartup = monotonic->Seconds();  // as the engine reads it on resuming
    // Changed after the pause had saved, so a 5 on disk can only come from the save on resume.
    d.coin = 5;
    engine::Application::SendPause(false);
    EXPECT_EQ(StoredOnDisk().at("coin"), 5);

    // The check runs about three seconds after the resume: nothing has changed after 170 frames,
    // and it is done after 190. The 95 minutes hold three full periods of 30, hence three steps.
    Frames(170);  // 2.8 s
    EXPECT_EQ(d.playerRaceDataChanges[0].playerLevelCurrent, 5);
    Frames(20);
    EXPECT_EQ(manager->totalTimeBreak, 95);
    EXPECT_EQ(d.playerRaceDataChanges[0].playerLevelCurrent, 7);  // +1, rest, +1
    EXPECT_EQ(d.playerRaceDataChanges[1].playerLevelCurrent, 5);  // the player is never stepped
    EXPECT_EQ(d.timeStartBreak, GameConst::MinuteNow());

    data->OnApplicationPause(false);  // a resume without a pause only saves
    // Another 95 minutes pass and four seconds of frames run, longer than the delay above, yet the
    // opponent stays at 7.
    clock->AdvanceSeconds(95 * 60);
    Frames(240);
    EXPECT_EQ(d.playerRaceDataChanges[0].playerLevelCurrent, 7);
}

TEST_F(DataManagerTest, QuitStampsTheBreakThenSaves) {
    PlaceCore();
    Frames(1);
    // Ten minutes separate the start from the quit. If the save came before the stamp, the disk
    // would hold an older minute.
    clock->AdvanceSeconds(600);
    engine::Application::SendQuit();
    EXPECT_EQ(StoredOnDisk().at("timeStartBreak"), GameConst::MinuteNow());
}

TEST_F(DataManagerTest, TheLeaderboardCacheIsRestoredOneFrameAfterTheLoad) {
    PlayerPrefs::SetString(PrefKeys::LEADER_BOARD_SAVE,
                           R"({"countryCode":"DE","countryRecordsScore":[{"countryCode":"US","score":40}],)"
                           R"("totalUser":9,"totalScore":8,"totalWinCount":7,"userRank":3,)"
                           R"("countryRecordsWinCount":[{"countryCode":"US","score":4}]})");
    data = PlaceDataManager();
    data->StartData();
    // Still the default right after the load: the cache is applied in a later step.
    EXPECT_EQ(data->dataSaved.userRank, -1);
    Frames(1);
    const auto& d = data->dataSaved;
    EXPECT_EQ(d.userRank, 3);
    EXPECT_EQ(d.totalUser, 9);
    EXPECT_EQ(d.totalScore, 8);
    EXPECT_EQ(d.totalWinCount, 7);
    EXPECT_EQ(d.countryRecordsScore, (std::vector<CountryRecord>{{"US", 40}}));
    EXPECT_EQ(d.countryRecordsWinCount, (std::vector<CountryRecord>{{"US", 4}}));
    // The cached country code DE is not taken over, unlike the totals, the rank and the two lists.
    EXPECT_EQ(d.countryCode, "");
}

// A first launch shows the shipped ranking at once too, not only a launch whose cache is unreadable; the
// default's own rank is nobody's, so the player's country gets the place it holds there.
TEST_F(DataManagerTest, AMissingOrUnreadableLeaderboardCacheShowsTheShippedDefault) {
    struct Case {
        const char* name;
        // No value means the key is absent from the store, as on a first launch.
        std::optional<std::string> cache;
        std::string country;
        int rank;
    };
    const Case cases[] = {
        {"unreadable, country not listed", std::string("{broken"), "", -1},
        {"first launch, country listed", std::nullopt, "BR", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cache)
            PlayerPrefs::SetString(PrefKeys::LEADER_BOARD_SAVE, *c.cache);
        else
            PlayerPrefs::DeleteKey(PrefKeys::LEADER_BOARD_SAVE);
        data = PlaceDataManager();
        data->StartData();
        // Set between the load and the frame: the load fills dataSaved, and the restore one frame
        // later looks this country up to find its rank. BR is second in the default list; an empty
        // code is not listed and gives -1.
        data->dataSaved.countryCode = c.country;
        Frames(1);
        EXPECT_EQ(data->dataSaved.countryRecordsScore.size(), 5u);
        EXPECT_EQ(data->dataSaved.countryRecordsScore[0], (CountryRecord{"US", 1520}));
        EXPECT_EQ(data->dataSaved.userRank, c.rank);
        EXPECT_TRUE(data->dataSaved.countryRecordsWinCount.has_value());
    }
}

// The flag says "this launch's fetch arrived": one kept from an earlier launch is cleared at the load.
TEST_F(DataManagerTest, TheLeaderboardFetchFlagOfAnEarlierLaunchIsClearedAtTheLoad) {
    data = PlaceDataManager();
    data->StartData();
    data->dataSaved.isGetLeaderBoard = true;
    data->SaveData();
    // A second manager on the same store stands for the next launch and reads the flag that was
    // just saved as true.
    auto* next = PlaceDataManager();
    next->StartData();
    EXPECT_FALSE(next->dataSaved.isGetLeaderBoard);
}

TEST_F(DataManagerTest, OpponentsStepAtMostOneLevelEveryTwoSteps) {
    PlaceCore();
    Frames(1);
    auto& d = data->dataSaved;
    d.playerDataChanges = {PlayerRecord("TourPlayer_0", 10), PlayerRecord("TourPlayer_1", 10),
                           PlayerRecord(d.userID, 10)};
    config->percentFakeData = 100;
    // Five calls go step, rest, step, rest, step, so 10 becomes 13. The entry with the player's
    // own userID stays at 10.
    for (int i = 0; i < 5; ++i) data->FakeDataTour();
    EXPECT_EQ(d.playerDataChanges[0].playerLevelCurrent, 13);
    EXPECT_EQ(d.playerDataChanges[2].playerLevelCurrent, 10);
    // Counted over all ten calls, the second opponent has gained three levels.
    config->percentFakeData = 0;
    for (int i = 0; i < 5; ++i) data->FakeDataTour();
    EXPECT_EQ(d.playerDataChanges[1].playerLevelCurrent, 13);
}

}  // namespace
