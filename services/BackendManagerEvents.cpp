/*
 * Sets up a race or tournament in the save record and keeps the event's change list in step with
 * player levels. Setup stores the start and target levels, builds the roster with its copy, the
 * change list, and starts a coroutine that raises the running flag a second later.
 * ChangeDataPlayerTour checks that flag, so a level arriving before it is raised is not entered.
 * The player's level comes from the save record and a competitor's from a database snapshot; both
 * end in SetPlayerEntry, which edits the change list and leaves the roster as built.
 */
#include "services/BackendManager.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "services/LiveEventClock.h"

namespace {

constexpr const char* LOG_PREFIX = "Live events: ";

// The bounds are literals and not taken from the table, so a change in the length of COUNTRY_CODES
// has to be matched here.
const char* DrawCountry() { return BackendManager::COUNTRY_CODES[static_cast<size_t>(engine::Random::Range(0, 118))]; }

// The roster: four opponents, then the player last; the change list starts as its copy.
void BuildRoster(std::vector<PlayerRecord>& roster, std::vector<PlayerRecord>& changes, const std::string& opponentId,
                 const DataManager::Data& data) {
    changes.clear();
    roster.clear();
    PlayerRecord player(data.userID, data.level);
    player.playerCountryCode = data.countryCode;
    for (int n = 0; n < 4; ++n) {
        // The IDs run from the prefix plus 0 to the prefix plus 3, such as RacePlayer_0 to
        // RacePlayer_3. Opponents are created at the player's own level, so nobody begins ahead.
        PlayerRecord opponent(opponentId + std::to_string(n), data.level);
        opponent.playerCountryCode = DrawCountry();
        roster.push_back(opponent);
    }
    roster.push_back(player);
    changes = roster;
}

// Sets the player's own change-list entry to the level, or appends one.
void SetPlayerEntry(std::vector<PlayerRecord>& changes, const std::string& id, int level) {
    for (auto& record : changes)
        if (record.playerID == id) {
            record.playerLevelStart = record.playerLevelCurrent = level;
            return;
        }
    // An ID that is not in the list yet joins the change list only; the roster does not grow with
    // it.
    changes.emplace_back(id, level);
}

}  // namespace

void BackendManager::SetupUserDataRace() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    data->raceStartLevel = data->level;
    data->isFinishRace = false;
    // At level 20 with raceLevelToWin at 10, the race ends at level 30.
    data->raceEndLevel = data->level + config->raceLevelToWin;
    BuildRoster(data->playerRaces, data->playerRaceDataChanges, "RacePlayer_", *data);
    fb_raceStart();
    StartCoroutine(MarkEventRunningLater(true));
}

void BackendManager::SetupUserDataTour() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    const auto& stages = config->tourStageLevels;
    // Checked before the first write, so a refused stage leaves the previous tournament data
    // intact. With three stages, 0 to 2 pass and 3 is refused.
    if (data->tourStage < 0 || data->tourStage >= static_cast<int>(stages.size())) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "no tournament stage " + std::to_string(data->tourStage) +
                             " among " + std::to_string(stages.size()) + "; no tournament is built");
        return;
    }
    data->tourStartLevel = data->level;
    data->isFinishTour = false;
    data->tourEndLevel = data->level + stages[static_cast<size_t>(data->tourStage)];
    BuildRoster(data->playerTours, data->playerDataChanges, "TourPlayer_", *data);
    fb_tournamentStart(data->tourStage);
    StartCoroutine(MarkEventRunningLater(false));
}

engine::Routine BackendManager::MarkEventRunningLater(bool race) {
    co_await engine::WaitForSecondsRealtime(1);
    // The record is looked up again after the wait instead of being held across it, since it may
    // be gone by then.
    if (DataManager::Data* data = DataManager::Record()) (race ? data->isStartRace : data->isStartTour) = true;
}

// Levels won after an event's time is up do not count for it: the entry keeps the level of the deadline.
void BackendManager::ChangeDataPlayerTour() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    if (data->isStartTour && LiveEventClock::RemainTour(*data) > 0)
        SetPlayerEntry(data->playerDataChanges, data->userID, data->level);
    if (data->isStartRace && LiveEventClock::RemainRace(*data) > 0)
        SetPlayerEntry(data->playerRaceDataChanges, data->userID, data->level);
}

void BackendManager::ChangeDataPlayerTour(const platform::DataSnapshot& snapshot) {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const std::string text = snapshot.GetString(snapshot.ValueJson());
    int level = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The second test refuses trailing text: "12a" parses as 12 but stops at the "a". Empty text
    // and numbers too large for an int already fail through ec.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "a competitor's level is not a whole number; ignored");
        return;
    }
    // The snapshot is a competitor's level node; its parent is named after the competitor.
    const std::string& id = snapshot.ParentKey();
    if (id.empty()) return;
    if (data->isStartTour) SetPlayerEntry(data->playerDataChanges, id, level);
    if (data->isStartRace) SetPlayerEntry(data->playerRaceDataChanges, id, level);
}

// Refreshes the player's existing tournament entries and adds none, so an empty list or one
// without the player stays as it is. Unlike SetPlayerEntry, it does not stop at the first match.
void BackendManager::ChangeDataPlayer() {
    DataManager::Data* data = DataManager::Record();
    if (!data || data->playerDataChanges.empty()) return;
    for (auto& record : data->playerDataChanges)
        if (record.playerID == data->userID && record.playerLevelStart != data->level)
            record.playerLevelStart = record.playerLevelCurrent = data->level;
}
