#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// The battle pass's per-user switch: on when status is 1, from the 1-based level levelRequest.
struct BattlePassConfigModel {
    int status = 0;
    int levelRequest = 0;
    bool operator==(const BattlePassConfigModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassConfigModel)

// The remote record "battle_pass_config_data".
struct ListBattlePassConfigData {
    std::vector<BattlePassConfigModel> battlePassConfig;
};
JSON_RECORD_DECLARE(ListBattlePassConfigData)
