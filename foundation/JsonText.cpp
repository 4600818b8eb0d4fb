#include "foundation/JsonText.h"

#include <cmath>

#include "engine/json/JsonRecord.h"
#include "foundation/EngineValueJson.h"

// Numbers and unusual strings go through the library's own serializer, so the text is the same as
// a document's dump; plain strings, the most common by far, are copied as they are.
void JsonText::Append(std::string& out, double value) {
    out += engine::json_detail::DumpText(engine::json_detail::Json(value), -1);
}

void JsonText::Append(std::string& out, float value) {
    Append(out, std::isfinite(value) ? engine::json_detail::FloatToJsonNumber(value) : static_cast<double>(value));
}

void JsonText::Append(std::string& out, std::string_view value) {
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
            out += engine::json_detail::DumpText(engine::json_detail::Json(value), -1);
            return;
        }
    }
    out += '"';
    out += value;
    out += '"';
}

void JsonText::Append(std::string& out, const engine::Color& value) { Append(out, EngineValueJson::ColorToText(value)); }
