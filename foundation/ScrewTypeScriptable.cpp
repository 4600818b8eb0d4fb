/*
 * Provides the table of screw looks from a JSON data file, or three built-in looks when the file
 * cannot be read or lists none. Load takes one source or the other as a whole; file and built-in
 * looks are not mixed.
 */
#include "foundation/ScrewTypeScriptable.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_RECORD_DEFINE(ScrewType, screwSpr, colorPin, stroke1Spr, stroke2Spr, scaleScrew, scaleStroke1, scaleStroke2)
JSON_RECORD_DEFINE(ScrewTypeScriptable, allScrewTypes)

ScrewTypeScriptable ScrewTypeScriptable::BuiltIn() {
    ScrewTypeScriptable table;
    // The three looks differ only in pin colour; scaleScrew and scaleStroke2 keep their default of
    // 1.
    for (engine::Color pin : {engine::Color(0.75f, 0.75f, 0.78f), engine::Color(0.85f, 0.7f, 0.35f),
                              engine::Color(0.55f, 0.6f, 0.7f)}) {
        ScrewType look;
        look.screwSpr = "screw";
        look.colorPin = pin;
        look.stroke1Spr = "ring";
        look.stroke2Spr = "screw_slot";
        look.scaleStroke1 = 1.08f;
        table.allScrewTypes.push_back(look);
    }
    return table;
}

ScrewTypeScriptable ScrewTypeScriptable::Load() {
    ScrewTypeScriptable table;
    if (!DataFiles::Load(FILE, table)) return BuiltIn();
    if (table.allScrewTypes.empty()) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " lists no screw look; built-in ones used");
        return BuiltIn();
    }
    return table;
}
