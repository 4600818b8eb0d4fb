#pragma once

#include <nlohmann/json_fwd.hpp>

// Declares a record's JSON conversions in a header without the full JSON library; the matching
// JSON_RECORD_DEFINE(Type, fields...) goes in one source file (see engine/json/JsonRecord.h).
#define JSON_RECORD_DECLARE(Type)                                  \
    void to_json(::nlohmann::ordered_json& plankoraJson, const Type& plankoraRecord); \
    void from_json(const ::nlohmann::ordered_json& plankoraJson, Type& plankoraRecord);
