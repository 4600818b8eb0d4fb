#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonRecordFwd.h"
#include "foundation/JsonText.h"

// One animated screw character. Pictures and skeletons are named by id (engine::Sprites, SkeletonData).
struct ScrewSkinData {
    int screwId = 0;
    std::string screwName;  // term of the skin's name
    std::string screwSpr;
    std::string screwLockSpr;
    engine::Color balloonColor = engine::Color::white();
    std::string anim;
    std::string screwSkeleton;
    std::string screwSkeletonBack;
    bool operator==(const ScrewSkinData&) const = default;
};
JSON_TEXT_RECORD_DECLARE(ScrewSkinData)

// The screw skin table (assets/data/skins.json).
struct ScrewSkinScriptable {
    std::vector<ScrewSkinData> allScrewSkin;

    static constexpr const char* FILE = "data/skins.json";
    // The live events draw opponents' skins from the first 15; skin 9 belongs to the ad-removal pack.
    static constexpr int MIN_SKINS = 15;
    // The shipped table; a missing, malformed or short file is logged and completed from the built-in one.
    static ScrewSkinScriptable Load();
    static ScrewSkinScriptable BuiltIn();
};
JSON_RECORD_DECLARE(ScrewSkinScriptable)
