/*
 * Gives the competitor record its JSON text form and draws a random country for generated
 * competitors.
 */
#include "foundation/PlayerRecord.h"

#include "engine/core/Random.h"
#include "engine/json/JsonRecord.h"
#include "foundation/MyConst.h"

JSON_TEXT_RECORD_DEFINE(PlayerRecord, playerID, playerLevelStart, playerLevelCurrent, playerSprite, playerCountryCode, anim)

PlayerRecord::PlayerRecord(std::string id, int level, bool isPlayer) : PlayerRecord(std::move(id), level) {
    // For the player the code stays empty here, so whoever builds that record has to fill it in.
    if (!isPlayer)
        playerCountryCode = MyConst::COUNTRY_CODES[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(MyConst::COUNTRY_CODES.size())))];
}
