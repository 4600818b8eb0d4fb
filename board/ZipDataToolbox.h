#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

// Plain records as indented JSON text and back (neither compressed nor encoded). Every serialiser or
// parser problem is thrown to the caller as ZipDataToolbox::Error.
class ZipDataToolbox {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    template <class T>
    static std::string GetZipJsonData(const T& record) {
        try {
            return engine::ToJsonText(record, 2);
        } catch (const std::exception& e) {
            throw Error(std::string("cannot write record: ") + e.what());
        }
    }

    // None for empty text; an error for text that is not JSON of T's shape or has a member of the wrong type.
    template <class T>
    static std::optional<T> LoadJsonData(std::string_view text) {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
        T record{};
        std::vector<std::string> badFields;
        if (!engine::FromJsonText(text, record, &badFields)) throw Error("text is not a record of this kind");
        if (!badFields.empty()) throw Error("member of the wrong type: " + badFields.front());
        return record;
    }
};
