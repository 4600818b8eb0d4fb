#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonRecordFwd.h"

// One look of the board's screws, indexed by the save record's currentScrew. Pictures are sprite ids.
struct ScrewType {
    std::string screwSpr;
    engine::Color colorPin = engine::Color::white();
    std::string stroke1Spr;
    std::string stroke2Spr;
    engine::Vector2 scaleScrew = engine::Vector2(1, 1);
    float scaleStroke1 = 1;
    float scaleStroke2 = 1;
    bool operator==(const ScrewType&) const = default;
};
JSON_RECORD_DECLARE(ScrewType)

// The screw look table (assets/data/screw_types.json).
struct ScrewTypeScriptable {
    std::vector<ScrewType> allScrewTypes;

    static constexpr const char* FILE = "data/screw_types.json";
    static ScrewTypeScriptable Load();
    static ScrewTypeScriptable BuiltIn();
};
JSON_RECORD_DECLARE(ScrewTypeScriptable)
