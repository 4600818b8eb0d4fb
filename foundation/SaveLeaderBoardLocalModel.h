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
};
JSON_RECORD_DECLARE(SaveLeaderBoardLocalModel)
