/*
 * Defines the JSON conversions of a country's code and score.
 */
#include "foundation/CountryRecord.h"

#include "engine/json/JsonRecord.h"

JSON_TEXT_RECORD_DEFINE(CountryRecord, countryCode, score)
