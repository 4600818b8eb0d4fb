#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// How a new user is offered the extra-hole booster (1 ad, 2 tickets, 3 tickets and maybe an ad,
// 4 an ad and maybe tickets), and the level from which the two user checks change.
struct UserHoleConfigData {
    int actionID = 0;
    int levelNextStep = 0;
    bool operator==(const UserHoleConfigData&) const = default;
};
JSON_RECORD_DECLARE(UserHoleConfigData)

// The remote record "hole_config_Data_AdsBtn".
struct ListHoleConfigData {
    std::vector<UserHoleConfigData> userHoleConfigDatas;
};
JSON_RECORD_DECLARE(ListHoleConfigData)

// The start-booster offer shown before a level.
struct BoosterConfigData {
    int status = 0;        // 1 turns the offer on
    int levelRequest = 0;  // 0-based level from which it shows
    int numbLose = 0;
    int timeClose = 0;     // seconds the panel counts down
    bool operator==(const BoosterConfigData&) const = default;
};
JSON_RECORD_DECLARE(BoosterConfigData)

// The remote record "start_booster_config_data".
struct ListBoosterConfigData {
    std::vector<BoosterConfigData> boosterConfigDatas;
};
JSON_RECORD_DECLARE(ListBoosterConfigData)
