/*
 * Describes the background skins and the choices they are made of. The enums carry fixed numbers,
 * and the EnumNames specialisations pair their values with text. BgSkinScriptable holds the rows
 * and can fill itself from the data file or from code.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonRecordFwd.h"
#include "foundation/EnumNames.h"

// Keep the numbers of existing values when adding one, so that a stored number keeps its meaning.
enum class BgPurchaseMethod { FREE = 0, DAILY = 1, ADS = 2 };
enum class BgPatternType { SIMPLE = 0, TILE = 1, SOLID = 2, SCALEABLE = 3, SIZE_Y = 4 };
enum class Theme { NONE = 0, SNOW = 1 };

// A new enum value needs its pair here and a larger array size: too many entries do not compile,
// while too few leave an empty entry at the end.
template <>
struct EnumNames<BgPurchaseMethod> {
    static constexpr std::array<EnumEntry<BgPurchaseMethod>, 3> values{
        {{BgPurchaseMethod::FREE, "FREE"}, {BgPurchaseMethod::DAILY, "DAILY"}, {BgPurchaseMethod::ADS, "ADS"}}};
};
template <>
struct EnumNames<BgPatternType> {
    static constexpr std::array<EnumEntry<BgPatternType>, 5> values{{{BgPatternType::SIMPLE, "SIMPLE"},
                                                                      {BgPatternType::TILE, "TILE"},
                                                                      {BgPatternType::SOLID, "SOLID"},
                                                                      {BgPatternType::SCALEABLE, "SCALEABLE"},
                                                                      {BgPatternType::SIZE_Y, "SIZE_Y"}}};
};
template <>
struct EnumNames<Theme> {
    static constexpr std::array<EnumEntry<Theme>, 2> values{{{Theme::NONE, "NONE"}, {Theme::SNOW, "SNOW"}}};
};

// One background skin, indexed by the save record's currentBackgroundSkin. Pictures are sprite ids.
struct BgSkinData {
    // Rows are looked up by their place in the list, so the id should equal the index, as in the
    // built-in table.
    int bgSkinId = 0;
    BgPurchaseMethod purchaseMethod = BgPurchaseMethod::FREE;
    BgPatternType patternType = BgPatternType::SIMPLE;
    std::string bgSpr;
    std::string bgPatternSpr;
    bool isDark = false;
    bool isColor = false;
    bool isDarkBottom = false;
    engine::Color colorBG = engine::Color::white();
    Theme bgTheme = Theme::NONE;
    // Compares all the fields, so two rows that differ in colour alone are unequal.
    bool operator==(const BgSkinData&) const = default;
};
JSON_RECORD_DECLARE(BgSkinData)

// The background table (assets/data/backgrounds.json).
struct BgSkinScriptable {
    // Not empty after Load, which swaps an empty list for the built-in rows.
    std::vector<BgSkinData> allBgSkins;

    static constexpr const char* FILE = "data/backgrounds.json";
    // The shipped table; a missing, malformed or empty file gives the built-in one (logged).
    static BgSkinScriptable Load();
    static BgSkinScriptable BuiltIn();
};
JSON_RECORD_DECLARE(BgSkinScriptable)
