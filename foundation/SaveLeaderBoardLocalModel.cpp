#include "foundation/SaveLeaderBoardLocalModel.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(SaveLeaderBoardLocalModel, countryCode, countryRecordsScore, totalUser, totalScore, totalWinCount,
                   userRank, countryRecordsWinCount)
