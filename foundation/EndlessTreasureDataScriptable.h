#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/RewardTypes.h"

// One treasure of the endless-treasure chain: free, or sold as the offer idPack.
struct TreasureData {
    bool isIAP = false;
    std::vector<RewardUnit> rewards;
    std::string idPack;
    bool operator==(const TreasureData&) const = default;
};
JSON_RECORD_DECLARE(TreasureData)

// The list the chain walks through without end (assets/data/endless_treasures.json).
struct EndlessTreasureDataScriptable {
    std::vector<TreasureData> TreasureDatas;

    static constexpr const char* FILE = "data/endless_treasures.json";
    // The chain shows six cards at once.
    static constexpr int MIN_TREASURES = 6;
    // The shipped list; a missing, malformed or short one is logged and completed from the built-in one.
    static EndlessTreasureDataScriptable Load();
    static EndlessTreasureDataScriptable BuiltIn();
};
JSON_RECORD_DECLARE(EndlessTreasureDataScriptable)
