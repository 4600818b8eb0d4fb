#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

// Compact JSON text written straight into a string, without building a document first: the save
// record is written often and is large. The text is the same as engine::ToJsonText gives for the
// same value. Records take part through JSON_TEXT_RECORD_DECLARE / JSON_TEXT_RECORD_DEFINE.
class JsonText {
public:
    static void Append(std::string& out, bool value) { out += value ? "true" : "false"; }
    static void Append(std::string& out, double value);
    static void Append(std::string& out, float value);
    static void Append(std::string& out, std::string_view value);
    static void Append(std::string& out, const std::string& value) { Append(out, std::string_view(value)); }
    static void Append(std::string& out, const engine::Color& value);

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    static void Append(std::string& out, T value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
    template <class T>
        requires std::is_enum_v<T>
    static void Append(std::string& out, T value) {
        Append(out, static_cast<std::underlying_type_t<T>>(value));
    }
    template <class T>
    static void Append(std::string& out, const std::vector<T>& list) {
        out += '[';
        bool first = true;
        for (const auto& item : list) {
            if (!first) out += ',';
            first = false;
            AppendValue(out, static_cast<const T&>(item));
        }
        out += ']';
    }
    // An unset list is written as an empty one.
    template <class T>
    static void Append(std::string& out, const std::optional<std::vector<T>>& list) {
        if (list)
            Append(out, *list);
        else
            out += "[]";
    }

    // Any value: the overloads above, or a record's AppendJsonText.
    template <class T>
    static void AppendValue(std::string& out, const T& value) {
        if constexpr (requires { JsonText::Append(out, value); })
            Append(out, value);
        else
            AppendJsonText(out, value);
    }
    // "name": after a comma unless it is the first member. Names are identifiers: never escaped.
    static void AppendName(std::string& out, std::string_view name, bool first) {
        if (!first) out += ',';
        out += '"';
        out += name;
        out += "\":";
    }
};

// A record's direct text writer beside its JSON conversions: one field list serves both.
#define JSON_TEXT_RECORD_DECLARE(Type)                      \
    JSON_RECORD_DECLARE(Type)                               \
    void AppendJsonText(std::string& out, const Type& value);

#define JSON_TEXT_RECORD_DEFINE(Type, ...)                               \
    JSON_RECORD_DEFINE(Type, __VA_ARGS__)                                \
    void AppendJsonText(std::string& out, const Type& plankoraRecord) { \
        bool plankoraFirst = true;                                       \
        out += '{';                                                      \
        PLANKORA_JSON_FOR_EACH(PLANKORA_JSON_TEXT_FIELD, __VA_ARGS__)    \
        out += '}';                                                      \
        (void)plankoraFirst;                                             \
    }
#define PLANKORA_JSON_TEXT_FIELD(field)                           \
    JsonText::AppendName(out, #field, plankoraFirst);             \
    plankoraFirst = false;                                        \
    JsonText::AppendValue(out, plankoraRecord.field);
