/*
 * Supplies the table of background skins, from the data file when it can be loaded and has rows,
 * else from four rows built in code. Callers of Load therefore get at least one skin.
 */
#include "foundation/BgSkinScriptable.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

JSON_RECORD_DEFINE(BgSkinData, bgSkinId, purchaseMethod, patternType, bgSpr, bgPatternSpr, isDark, isColor,
                   isDarkBottom, colorBG, bgTheme)
JSON_RECORD_DEFINE(BgSkinScriptable, allBgSkins)

BgSkinScriptable BgSkinScriptable::BuiltIn() {
    BgSkinScriptable table;
    auto add = [&](BgPurchaseMethod method, BgPatternType pattern, engine::Color color, bool dark, Theme theme) {
        BgSkinData bg;
        // The id is the list size before the push, so ids run 0, 1, 2, 3 and match the row's
        // index.
        bg.bgSkinId = static_cast<int>(table.allBgSkins.size());
        bg.purchaseMethod = method;
        bg.patternType = pattern;
        bg.bgSpr = "square";
        bg.bgPatternSpr = "wood";
        bg.isDark = dark;
        // One argument sets both dark flags; isColor keeps its default of false.
        bg.isDarkBottom = dark;
        bg.colorBG = color;
        bg.bgTheme = theme;
        table.allBgSkins.push_back(bg);
    };
    add(BgPurchaseMethod::FREE, BgPatternType::SOLID, {0.93f, 0.87f, 0.76f}, false, Theme::NONE);
    add(BgPurchaseMethod::FREE, BgPatternType::TILE, {0.82f, 0.9f, 0.95f}, false, Theme::NONE);
    add(BgPurchaseMethod::DAILY, BgPatternType::SOLID, {0.2f, 0.24f, 0.33f}, true, Theme::SNOW);
    add(BgPurchaseMethod::ADS, BgPatternType::TILE, {0.86f, 0.95f, 0.84f}, false, Theme::NONE);
    return table;
}

BgSkinScriptable BgSkinScriptable::Load() {
    BgSkinScriptable table;
    if (!DataFiles::Load(FILE, table)) return BuiltIn();
    // A file with an empty list loads without failing, so it needs its own check and message.
    if (table.allBgSkins.empty()) {
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " lists no background; built-in ones used");
        return BuiltIn();
    }
    return table;
}
