/*
 * A country code paired with its score, comparable member by member and convertible to and from
 * JSON through the record macro.
 */
#pragma once

#include <string>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/JsonText.h"

// One country of the leaderboard.
struct CountryRecord {
    std::string countryCode;
    int score = 0;

    CountryRecord() = default;
    CountryRecord(std::string code, int countryScore) : countryCode(std::move(code)), score(countryScore) {}
    bool operator==(const CountryRecord&) const = default;
};
JSON_TEXT_RECORD_DECLARE(CountryRecord)
