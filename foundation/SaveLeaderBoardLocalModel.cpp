/*
 * Copies the leaderboard part of the save record into a smaller record and stores it as JSON text
 * in the preferences. Without a save record nothing is changed or written.
 */
#include "foundation/SaveLeaderBoardLocalModel.h"

#include <algorithm>

#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "foundation/PrefKeys.h"

JSON_RECORD_DEFINE(SaveLeaderBoardLocalModel, countryCode, countryRecordsScore, totalUser, totalScore, totalWinCount,
                   userRank, countryRecordsWinCount)

void SaveLeaderBoardLocalModel::SaveData() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    auto firstEntries = [](const std::vector<CountryRecord>& list) {
        // The smaller of the limit and the list's length is taken, so 35 entries give 20 and 7
        // give 7.
        return std::vector<CountryRecord>(list.begin(), list.begin() + std::min(MAX_ENTRIES, list.size()));
    };
    countryCode = data->countryCode;
    countryRecordsScore = firstEntries(data->countryRecordsScore);
    totalUser = data->totalUser;
    totalScore = data->totalScore;
    totalWinCount = data->totalWinCount;
    userRank = data->userRank;
    // This list is optional in the save record; when absent it is stored as empty.
    countryRecordsWinCount = firstEntries(data->countryRecordsWinCount.value_or(std::vector<CountryRecord>{}));
    const std::string text = engine::ToJsonText(*this);
    // An empty text would overwrite the last good cache, so that one is kept.
    if (text.empty()) return;
    engine::PlayerPrefs::SetString(PrefKeys::LEADER_BOARD_SAVE, text);
    engine::PlayerPrefs::Save();
}
