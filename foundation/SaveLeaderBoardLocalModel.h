#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/CountryRecord.h"

// The leaderboard cache kept under "leader_board_save" so a launch shows the last known ranking at once.
struct SaveLeaderBoardLocalModel {
    std::string countryCode;
    std::vector<CountryRecord> countryRecordsScore;
    int totalUser = 0;
    int totalScore = 0;
    int totalWinCount = 0;
    int userRank = 0;
    std::vector<CountryRecord> countryRecordsWinCount;

    // At most this many entries of each list are kept.
    static constexpr size_t MAX_ENTRIES = 20;
    // Fills the record from the save record (the first 20 entries of each list) and stores it under
    // "leader_board_save", flushed to disk.
    void SaveData();
};
JSON_RECORD_DECLARE(SaveLeaderBoardLocalModel)
