#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"

// Data files under assets/ (the values a scene would set, the asset tables), read at start.
class DataFiles {
public:
    // The file's text; a missing file is logged.
    static std::optional<std::string> ReadText(const std::string& relativePath);

    // Reads the file into out. A missing or malformed file is logged and leaves out as it was, so the
    // caller's built-in defaults stay in force; members of the wrong type keep their defaults (logged).
    template <class T>
    static bool Load(const std::string& relativePath, T& out) {
        auto text = ReadText(relativePath);
        if (!text) return false;
        T value{};
        std::vector<std::string> badFields;
        if (!engine::FromJsonText(*text, value, &badFields)) {
            engine::Log::Error("Data Error: assets/" + relativePath + " is malformed; built-in values kept");
            return false;
        }
        ReportBadFields(relativePath, badFields);
        out = std::move(value);
        return true;
    }

    static void ReportBadFields(const std::string& relativePath, const std::vector<std::string>& badFields);
};
