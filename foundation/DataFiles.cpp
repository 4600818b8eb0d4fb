/*
 * Reads asset text and logs what could not be used; the Load template in the header builds on both
 * functions, and failures leave the caller's defaults in place.
 */
#include "foundation/DataFiles.h"

#include "engine/assets/Assets.h"

std::optional<std::string> DataFiles::ReadText(const std::string& relativePath) {
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) engine::Log::Error("Data Error: assets/" + relativePath + " is missing; built-in values kept");
    return text;
}

void DataFiles::ReportBadFields(const std::string& relativePath, const std::vector<std::string>& badFields) {
    for (const auto& field : badFields)
        engine::Log::Warning("Data: assets/" + relativePath + ": '" + field + "' is of the wrong type; default kept");
}
