/*
 * Maps the offer catalogue to JSON by field name and loads it, logging an error when the file
 * can't be loaded.
 */
#include "foundation/IAPPack.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_RECORD_DEFINE(IAPPack, id, name, rewards, isInfiniti, isAds)
JSON_RECORD_DEFINE(IAPPackDataScriptabe, iAPPacks)

IAPPackDataScriptabe IAPPackDataScriptabe::Load() {
    IAPPackDataScriptabe table;
    if (!DataFiles::Load(FILE, table))
        engine::Log::Error(std::string("Data Error: no offer catalogue; no pack is sold"));
    return table;
}
