/*
 * Supplies the treasure list, read from the data file and repaired until it can be used. Load
 * builds the built-in table first, because that table is the whole answer when the file cannot be
 * read and the source of extra rows when the file's list is short.
 */
#include "foundation/EndlessTreasureDataScriptable.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_RECORD_DEFINE(TreasureData, isIAP, rewards, idPack)
JSON_RECORD_DEFINE(EndlessTreasureDataScriptable, TreasureDatas)

EndlessTreasureDataScriptable EndlessTreasureDataScriptable::BuiltIn() {
    EndlessTreasureDataScriptable table;
    for (int i = 0; i < MIN_TREASURES; ++i) {
        TreasureData treasure;
        // The last row, i = 5, gives 35 golden screws and 3 tickets, since 5 / 2 drops the half.
        treasure.rewards = {{RewardType::GOLDEN_SCREW, 10 + 5 * i}, {RewardType::TICKET, 1 + i / 2}};
        table.TreasureDatas.push_back(treasure);
    }
    return table;
}

EndlessTreasureDataScriptable EndlessTreasureDataScriptable::Load() {
    EndlessTreasureDataScriptable builtIn = BuiltIn();
    EndlessTreasureDataScriptable table;
    if (!DataFiles::Load(FILE, table)) return builtIn;
    for (auto& treasure : table.TreasureDatas)
        if (treasure.isIAP && treasure.idPack.empty()) {
            engine::Log::Error(std::string("Data Error: assets/") + FILE +
                               " has an offer treasure without idPack; it is free");
            treasure.isIAP = false;
        }
    if (static_cast<int>(table.TreasureDatas.size()) < MIN_TREASURES) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " holds fewer than " +
                           std::to_string(MIN_TREASURES) + " treasures; completed with built-in ones");
        // Filling goes on from the file's own length: a file with four treasures gets built-in
        // rows 4 and 5, not 0 and 1.
        for (std::size_t i = table.TreasureDatas.size(); i < static_cast<std::size_t>(MIN_TREASURES); ++i)
            table.TreasureDatas.push_back(builtIn.TreasureDatas[i]);
    }
    return table;
}
