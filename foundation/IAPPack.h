#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/RewardTypes.h"

// One pack of the offer catalogue, found by id; its first reward is the one a card shows.
struct IAPPack {
    std::string id;
    std::string name;  // term of the pack's name
    std::vector<RewardUnit> rewards;
    bool isInfiniti = false;  // the infinite-ticket pack
    bool isAds = false;
    bool operator==(const IAPPack&) const = default;
};
JSON_RECORD_DECLARE(IAPPack)

// The offer catalogue (assets/data/iap_packs.json). The prices belong to the store's product table.
struct IAPPackDataScriptabe {
    std::vector<IAPPack> iAPPacks;

    static constexpr const char* FILE = "data/iap_packs.json";
    // The shipped catalogue; a missing or malformed file leaves it empty (logged), so nothing is sold.
    static IAPPackDataScriptabe Load();
};
JSON_RECORD_DECLARE(IAPPackDataScriptabe)
