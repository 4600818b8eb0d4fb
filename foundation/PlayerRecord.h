#pragma once

#include <string>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/JsonText.h"
#include "foundation/ScrewSkinScriptable.h"

// One competitor of a live event. playerSprite names the avatar sprite; anim is the screw skin, by value.
struct PlayerRecord {
    std::string playerID;
    int playerLevelStart = 0;
    int playerLevelCurrent = 0;
    std::string playerSprite;
    std::string playerCountryCode;
    ScrewSkinData anim;

    PlayerRecord() = default;
    PlayerRecord(std::string id, int level) : playerID(std::move(id)), playerLevelStart(level), playerLevelCurrent(level) {}
    // The same; a competitor who is not the player gets a country drawn from MyConst::COUNTRY_CODES.
    PlayerRecord(std::string id, int level, bool isPlayer);
    bool operator==(const PlayerRecord&) const = default;
};
JSON_TEXT_RECORD_DECLARE(PlayerRecord)
