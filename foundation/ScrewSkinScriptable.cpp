/*
 * Provides the screw skin table, read from a JSON data file and backed by a generated one. Load
 * returns the generated table when reading fails, and otherwise uses its tail to fill up a table
 * that came out too short.
 */
#include "foundation/ScrewSkinScriptable.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_TEXT_RECORD_DEFINE(ScrewSkinData, screwId, screwName, screwSpr, screwLockSpr, balloonColor, anim, screwSkeleton,
                   screwSkeletonBack)
JSON_RECORD_DEFINE(ScrewSkinScriptable, allScrewSkin)

ScrewSkinScriptable ScrewSkinScriptable::BuiltIn() {
    static const engine::Color PALETTE[] = {
        {0.95f, 0.35f, 0.35f}, {0.98f, 0.65f, 0.25f}, {0.98f, 0.85f, 0.3f}, {0.45f, 0.8f, 0.4f},
        {0.3f, 0.75f, 0.85f},  {0.35f, 0.5f, 0.95f},  {0.65f, 0.45f, 0.9f}, {0.95f, 0.5f, 0.75f}};
    ScrewSkinScriptable table;
    for (int i = 0; i < MIN_SKINS + 1; ++i) {
        ScrewSkinData skin;
        skin.screwId = i;
        skin.screwName = "skin_" + std::to_string(i);
        skin.screwSpr = "screw";
        skin.screwLockSpr = "icon/lock";
        // MIN_SKINS + 1 makes sixteen skins, ids 0 to 15, so the eight colours wrap round: skin 9
        // takes entry 1, as skin 1 does.
        skin.balloonColor = PALETTE[i % 8];
        skin.anim = "idle";
        skin.screwSkeleton = "screw_skin_" + std::to_string(i);
        skin.screwSkeletonBack = "screw_skin_" + std::to_string(i) + "_back";
        table.allScrewSkin.push_back(skin);
    }
    return table;
}

ScrewSkinScriptable ScrewSkinScriptable::Load() {
    ScrewSkinScriptable builtIn = BuiltIn();
    ScrewSkinScriptable table = builtIn;
    if (!DataFiles::Load(FILE, table)) return builtIn;
    if (static_cast<int>(table.allScrewSkin.size()) < MIN_SKINS) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " holds fewer than " +
                           std::to_string(MIN_SKINS) + " skins; completed with built-in ones");
        // Fills by position: with 12 skins read, built-in entries 12 to 15 are appended, giving
        // 16. A file with exactly 15 is left as it is.
        for (std::size_t i = table.allScrewSkin.size(); i < builtIn.allScrewSkin.size(); ++i)
            table.allScrewSkin.push_back(builtIn.allScrewSkin[i]);
    }
    return table;
}
