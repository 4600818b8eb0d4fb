/*
 * Supplies the table of per-country looks, from the data file when it can be read and otherwise
 * from six entries held in code. A short table is topped up so that at least five entries exist to
 * pick from.
 */
#include "foundation/CountryScrewDataScriptable.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_RECORD_DEFINE(AssetScrew, countryCode, sprSkrew, colorBalloon)
JSON_RECORD_DEFINE(CountryScrewDataScriptable, assetScrews)

CountryScrewDataScriptable CountryScrewDataScriptable::BuiltIn() {
    CountryScrewDataScriptable table;
    const std::pair<const char*, engine::Color> entries[] = {{"US", {0.25f, 0.4f, 0.85f}}, {"GB", {0.85f, 0.2f, 0.25f}},
                                                             {"DE", {0.95f, 0.8f, 0.2f}},  {"FR", {0.3f, 0.45f, 0.9f}},
                                                             {"BR", {0.2f, 0.7f, 0.35f}},  {"JP", {0.95f, 0.95f, 0.95f}}};
    for (const auto& [code, color] : entries) table.assetScrews.push_back({code, "screw", color});
    return table;
}

CountryScrewDataScriptable CountryScrewDataScriptable::Load() {
    CountryScrewDataScriptable builtIn = BuiltIn();
    CountryScrewDataScriptable table;
    if (!DataFiles::Load(FILE, table)) return builtIn;
    if (static_cast<int>(table.assetScrews.size()) < MIN_ENTRIES) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " holds fewer than " +
                           std::to_string(MIN_ENTRIES) + " countries; completed with built-in ones");
        // The built-in entry at the same index fills each gap: a file with 3 entries gains
        // built-in entries 3 and 4, FR and BR. BuiltIn must therefore hold at least MIN_ENTRIES
        // entries.
        for (std::size_t i = table.assetScrews.size(); i < static_cast<std::size_t>(MIN_ENTRIES); ++i)
            table.assetScrews.push_back(builtIn.assetScrews[i]);
    }
    return table;
}
