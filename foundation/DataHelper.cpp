/*
 * Loads the offer and country-look tables on waking and answers lookups in them.
 */
#include "foundation/DataHelper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

DataHelper::DataHelper() { isDontDestroy = true; }

void DataHelper::Awake() {
    SingletonComponent<DataHelper>::Awake();
    dataIAP = IAPPackDataScriptabe::Load();
    dataCountryScrew = CountryScrewDataScriptable::Load();
}

// The pointer refers into dataIAP, so it is valid only until that table is reloaded or its packs
// change.
const IAPPack* DataHelper::GetIapDataByID(const std::string& id) const {
    for (const auto& pack : dataIAP.iAPPacks)
        if (pack.id == id) return &pack;
    return nullptr;
}

AssetScrew DataHelper::GetAssetScrewByCountry(const std::string& country) const {
    const auto& screws = dataCountryScrew.assetScrews;
    if (!country.empty())
        for (const auto& screw : screws)
            if (screw.countryCode.find(country) != std::string::npos) return screw;
    if (screws.empty()) return AssetScrew{};
    // The highest index the draw may give: 6 entries give 4, 3 entries give 2.
    const int last = std::min<int>(static_cast<int>(screws.size()), CountryScrewDataScriptable::MIN_ENTRIES) - 1;
    return screws[engine::Random::Range(0, last + 1)];
}
