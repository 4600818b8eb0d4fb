#pragma once

#include <string>
#include <vector>

#include "foundation/CountryData.h"
#include "foundation/CountryScrewDataScriptable.h"
#include "foundation/IAPPack.h"
#include "foundation/SingletonComponent.h"

// The offer catalogue, the per-country looks of the live events and the country table, kept for the
// run. The tables are read when the object wakes; the country loader (Test1) fills dataCountry.
class DataHelper : public SingletonComponent<DataHelper> {
public:
    DataHelper();

    IAPPackDataScriptabe dataIAP;
    CountryScrewDataScriptable dataCountryScrew;
    std::vector<DataCountry> dataCountry;

    void Awake() override;

    // The first pack of that id (exact, case-sensitive), null when the catalogue has none.
    const IAPPack* GetIapDataByID(const std::string& id) const;
    // The first look whose countryCode contains the code; else one of the first five at random (an
    // empty code matches nothing).
    AssetScrew GetAssetScrewByCountry(const std::string& country) const;
};
