#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonRecordFwd.h"

// One country's look in the live events. sprSkrew is a sprite id.
struct AssetScrew {
    std::string countryCode;
    std::string sprSkrew;
    engine::Color colorBalloon = engine::Color::white();
    bool operator==(const AssetScrew&) const = default;
};
JSON_RECORD_DECLARE(AssetScrew)

// The per-country looks (assets/data/country_screws.json).
struct CountryScrewDataScriptable {
    std::vector<AssetScrew> assetScrews;

    static constexpr const char* FILE = "data/country_screws.json";
    // A country without an entry takes one of the first five at random.
    static constexpr int MIN_ENTRIES = 5;
    static CountryScrewDataScriptable Load();
    static CountryScrewDataScriptable BuiltIn();
};
JSON_RECORD_DECLARE(CountryScrewDataScriptable)
